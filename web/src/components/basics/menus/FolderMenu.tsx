import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import type { Folder, Project } from '../../../js/types';
import { useFolderCopyMove } from '../../../hooks/folders/use-folder-copy-move';
import { useFolderDataFolders } from '../../../hooks/folders/use-folder-data-folders';
import { useFolderDelete } from '../../../hooks/folders/use-folder-delete';
import { useFolderDownload } from '../../../hooks/folders/use-folder-download';
import { useFolderUpdate } from '../../../hooks/folders/use-folder-update';
import { useEditText } from '../../../hooks/use-edit-text';
import { useParams } from '../../../hooks/use-params-wrapper';
import { qvArrowRightLeft, qvCopyPlus, qvDownload, qvMaximize, qvPencil, qvTrash } from '../../../vestrel';
import { ListProjects } from './TaskMenu/ListProjects';
import { ListFolders } from './ListFolders';
import { Entry, ItemMenu, SubEntry, type MenuKind, type MenuKit } from './item-menu';
import type { MenuItemComponent } from './menu-item';

export interface FolderMenuProps {
  menu?: MenuKind;
  project?: string;
  folder: Folder;
  /** The id of the element showing the folder's name, which "Edit" edits in place. */
  tag?: string;
  category?: 'files' | 'docs';
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

function FolderEntries({ Menu, Item, project, folder, tag, category }: Omit<FolderMenuProps, 'children' | 'menu' | 'onOpenChange'> & { Menu: MenuKit; Item: MenuItemComponent }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const params = useParams();
  const kind = category ?? (params.category === 'docs' ? 'docs' : 'files');
  const space = folder.project?.id ?? project;
  const { updateFolder } = useFolderUpdate();
  const { duplicateFolder, moveFolderToFolder, moveFolderToProject } = useFolderCopyMove({ projectId: space, type: kind });
  const { downloadFolder } = useFolderDownload({ projectId: space, type: kind });
  const { deleteFolder } = useFolderDelete({ projectId: space, upfolderId: folder.upfolder?.id, type: kind });
  const { folders } = useFolderDataFolders({ projectId: space, type: kind });
  const { enableTextEditing } = useEditText({
    id: tag ?? '',
    onSave: (name) => {
      if (name.trim() && name !== folder.name) void updateFolder(folder.id, name).catch(() => undefined);
    },
  });
  return (
    <>
      <Item onClick={() => navigate(`/${space ?? 'overview'}/${kind}/${folder.id}`)}>
        <Entry icon={qvMaximize} label={t('general.open')} />
      </Item>
      {tag && (
        <Item onClick={() => setTimeout(enableTextEditing, 0)}>
          <Entry icon={qvPencil} label={t('general.edit')} />
        </Item>
      )}
      <SubEntry Menu={Menu} icon={qvArrowRightLeft} label={t('docs.moveto')}>
        <ListFolders Item={Item} folders={folders} folderId={folder.id} updateFolder={(target) => void moveFolderToFolder(folder, target ?? null)} />
      </SubEntry>
      <SubEntry Menu={Menu} icon={qvArrowRightLeft} label={t('general.moveto_space')}>
        <ListProjects Item={Item} projectId={space} onClick={(target: Project | null) => void moveFolderToProject(folder, target)} />
      </SubEntry>
      <Item onClick={() => void duplicateFolder(folder)}>
        <Entry icon={qvCopyPlus} label={t('general.duplicate')} />
      </Item>
      <Item onClick={() => void downloadFolder(folder)}>
        <Entry icon={qvDownload} label={t('general.download')} />
      </Item>
      <Item onClick={() => deleteFolder(folder)}>
        <Entry icon={qvTrash} label={t('general.delete')} />
      </Item>
    </>
  );
}

/** The actions on a folder, by right click or from its dots button. */
export function FolderMenu({ menu, onOpenChange, children, ...rest }: FolderMenuProps) {
  return (
    <ItemMenu menu={menu} onOpenChange={onOpenChange} testId="folder-menu" entries={(Menu, Item) => <FolderEntries Menu={Menu} Item={Item} {...rest} />}>
      {children}
    </ItemMenu>
  );
}

export default FolderMenu;
