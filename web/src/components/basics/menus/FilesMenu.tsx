import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '../../stores/dashboard-state';
import { triggerFileUpload } from '../../../hooks/files/use-file-uploader';
import { useFolderDialog } from '../../../hooks/folders/use-folder-dialog';
import { qvBiFolder, qvStory, qvUpload } from '../../../vestrel';
import { Entry, ItemMenu, type MenuKind } from './item-menu';
import type { MenuItemComponent } from './menu-item';

/** The files create menu's entries, for a menu of either kind. */
export function FilesMenuContent({ projectId, folderId, MenuComponent }: { projectId?: string; folderId?: string; MenuComponent: MenuItemComponent }) {
  const { t } = useTranslation();
  const Item = MenuComponent;
  const { handleFolderDialog } = useFolderDialog({ projectId, folderId, type: 'files' });
  return (
    <>
      <Item onClick={triggerFileUpload}>
        <Entry icon={qvUpload} label={t('files.uploadfiles')} />
      </Item>
      <Item disabled={!projectId} onClick={() => handleFolderDialog()}>
        <Entry icon={qvBiFolder} label={t('general.createfolder')} />
      </Item>
      <Item onClick={() => useDashboardStore.getState().setModal('newStory', { type: 'project', projectId, folderId })}>
        <Entry icon={qvStory} label={t('general.createstory')} />
      </Item>
    </>
  );
}

/** What can be added on the files page: uploads, a folder, a story. */
export function FilesMenu({ menu, projectId, folderId, children }: { menu?: MenuKind; projectId?: string; folderId?: string; children: ReactNode }) {
  return (
    <ItemMenu menu={menu} testId="files-menu" entries={(_Menu, Item) => <FilesMenuContent projectId={projectId} folderId={folderId} MenuComponent={Item} />}>
      {children}
    </ItemMenu>
  );
}

export default FilesMenu;
