import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord, Project } from '../../../js/types';
import { useDashboardStore } from '../../stores/dashboard-state';
import { useFileCreate } from '../../../hooks/files/use-file-create';
import { useFileDelete } from '../../../hooks/files/use-file-delete';
import { useFileDownload } from '../../../hooks/files/use-file-download';
import { useFileSharing } from '../../../hooks/files/use-file-sharing';
import { useFileUpdate } from '../../../hooks/files/use-file-update';
import { useFolderDataFolders } from '../../../hooks/folders/use-folder-data-folders';
import { useEditText } from '../../../hooks/use-edit-text';
import { qvArrowRightLeft, qvCopyPlus, qvDownload, qvLink, qvMaximize, qvPencil, qvShare, qvTrash, useClipboard } from '../../../vestrel';
import { ListProjects } from './TaskMenu/ListProjects';
import { ListFolders } from './ListFolders';
import { fileCopy, fileLink } from './item-addresses';
import { Entry, ItemMenu, SubEntry, type MenuKind, type MenuKit } from './item-menu';
import type { MenuItemComponent } from './menu-item';

export interface FileMenuProps {
  menu?: MenuKind;
  projectId?: string;
  folderId?: string;
  file: FileRecord;
  /** The id of the element showing the file's name, which "Rename" edits in place. */
  tag?: string;
  /** The gallery's form leaves out Open and the moves. */
  variant?: 'primary' | 'gallery';
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

/** The place a file's preview pages through: its folder, else its space. */
export const galleryPlace = (file: Pick<FileRecord, 'folder' | 'project'>, projectId?: string, folderId?: string): Record<string, string> | undefined => {
  const folder = folderId ?? file.folder?.id;
  if (folder) return { folder };
  const project = projectId ?? file.project?.id;
  return project ? { project } : undefined;
};

function FileEntries({ Menu, Item, projectId, folderId, file, tag, variant = 'primary' }: Omit<FileMenuProps, 'children' | 'menu' | 'onOpenChange'> & { Menu: MenuKit; Item: MenuItemComponent }) {
  const { t } = useTranslation();
  const space = projectId ?? file.project?.id ?? undefined;
  const { ediFile } = useFileUpdate();
  const { setFile } = useFileCreate();
  const { handleDelete } = useFileDelete({ projectId, folderId });
  const { downloadFiles } = useFileDownload();
  const { handleFileSharing } = useFileSharing();
  const { copyToClipboard } = useClipboard();
  const { folders } = useFolderDataFolders({ projectId: variant === 'primary' ? space : undefined, type: 'files' });
  const { enableTextEditing } = useEditText({
    id: tag ?? '',
    onSave: (name) => {
      if (name.trim() && name !== file.name) void ediFile({ variables: { file: file.id, name } }).catch(() => undefined);
    },
  });
  const context = { project: space ?? null, folder: folderId ?? file.folder?.id ?? null, type: 'files' as const };
  const move = (target: { folder: string | null; project?: string }) => void ediFile({ variables: { file: file.id, ...target }, context }).catch(() => undefined);

  return (
    <>
      {variant === 'primary' && (
        <Item onClick={() => useDashboardStore.getState().setGallery(file.id, galleryPlace(file, projectId, folderId))}>
          <Entry icon={qvMaximize} label={t('general.open')} />
        </Item>
      )}
      {tag && (
        <Item onClick={() => setTimeout(enableTextEditing, 0)}>
          <Entry icon={qvPencil} label={t('general.rename')} />
        </Item>
      )}
      {variant === 'primary' && (
        <>
          <SubEntry Menu={Menu} icon={qvArrowRightLeft} label={t('docs.moveto')}>
            <ListFolders Item={Item} folders={folders} folderId={folderId ?? file.folder?.id} updateFolder={(target) => move({ folder: target ?? null })} />
          </SubEntry>
          <SubEntry Menu={Menu} icon={qvArrowRightLeft} label={t('general.moveto_space')}>
            <ListProjects Item={Item} projectId={file.project?.id ?? space} onClick={(target: Project | null) => target?.id && move({ project: target.id, folder: null })} />
          </SubEntry>
        </>
      )}
      <Item onClick={() => void downloadFiles([file])}>
        <Entry icon={qvDownload} label={t('general.download')} />
      </Item>
      <Item onClick={() => handleFileSharing(file)}>
        <Entry icon={qvShare} label={t('general.share')} />
      </Item>
      <Item onClick={() => void setFile({ variables: fileCopy(file, projectId, folderId) }).catch(() => undefined)}>
        <Entry icon={qvCopyPlus} label={t('general.duplicate')} />
      </Item>
      <Item onClick={() => void copyToClipboard(fileLink(window.location.origin, file))}>
        <Entry icon={qvLink} label={t('general.copylink')} />
      </Item>
      <Item onClick={() => handleDelete([file])}>
        <Entry icon={qvTrash} label={t('general.delete')} />
      </Item>
    </>
  );
}

/** The actions on a file, by right click or from its dots button. */
export function FileMenu({ menu, onOpenChange, children, ...rest }: FileMenuProps) {
  return (
    <ItemMenu menu={menu} onOpenChange={onOpenChange} testId="file-menu" entries={(Menu, Item) => <FileEntries Menu={Menu} Item={Item} {...rest} />}>
      {children}
    </ItemMenu>
  );
}

export default FileMenu;
