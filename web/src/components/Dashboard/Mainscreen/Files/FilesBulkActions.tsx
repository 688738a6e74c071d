import { useTranslation } from 'react-i18next';
import type { FileOrFolder } from '../../../../hooks/files/use-file-delete';
import { useFilesBulkActions } from '../../../../hooks/files/use-files-bulk-actions';
import { Button, DropdownMenu, Icon, qvArrowRightLeft, qvDownload, qvTrash } from '../../../../vestrel';
import { ListFolders } from '../../../basics/menus/ListFolders';
import { ListProjects } from '../../../basics/menus/TaskMenu/ListProjects';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';

/** The dark bar of actions on the selection, above the page's bottom. */
export function FilesBulkActions({ selected, setSelected, projectId, folderId }: { selected: FileOrFolder[]; setSelected: (items: FileOrFolder[]) => void; projectId?: string; folderId?: string }) {
  const { t } = useTranslation();
  const actions = useFilesBulkActions({ selected, setSelected, projectId, folderId });
  const Item = DropdownMenu.Item as MenuItemComponent;
  if (!selected.length) return null;
  const light = 'text-white hover:bg-white/10';
  return (
    <div data-testid="files-bulk-bar" className="fixed bottom-[100px] left-1/2 z-30 flex -translate-x-1/2 items-center gap-1 rounded-xl bg-[#1e1e1e] px-3 py-2 text-sm text-white shadow-popup">
      <span className="px-2">{t('files.selected', { count: selected.length })}</span>
      {actions.hasFiles && (
        <>
          <Button variant="ghost" size="small" className={light} disabled={actions.isDownloading} onClick={() => void actions.handleDownloadAsZip()}>
            <Icon icon={qvDownload} size="small" />
            {actions.isDownloading ? t('files.preparing') : t('general.download')}
          </Button>
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <Button variant="ghost" size="small" className={light}>
                <Icon icon={qvArrowRightLeft} size="small" />
                {t('docs.moveto')}
              </Button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content position="top">
              <ListFolders Item={Item} folders={actions.folders} folderId={folderId} updateFolder={(target) => void actions.handleMoveToFolder(target ?? null)} />
            </DropdownMenu.Content>
          </DropdownMenu>
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <Button variant="ghost" size="small" className={light}>
                <Icon icon={qvArrowRightLeft} size="small" />
                {t('general.moveto_space')}
              </Button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content position="top" className="max-h-[300px]">
              <ListProjects Item={Item} projectId={projectId} onClick={(space) => space && void actions.handleMoveToSpace(space)} />
            </DropdownMenu.Content>
          </DropdownMenu>
        </>
      )}
      <Button variant="ghost" size="small" className={light} onClick={actions.handleDeleteFiles}>
        <Icon icon={qvTrash} size="small" />
        {t('general.delete')}
      </Button>
    </div>
  );
}

export default FilesBulkActions;
