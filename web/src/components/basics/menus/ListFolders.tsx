import { Fragment } from 'react';
import { useTranslation } from 'react-i18next';
import type { Folder } from '../../../js/types';
import { Icon, Separator, qvArrowUpFromDot, qvBiFolder } from '../../../vestrel';
import type { MenuItemComponent } from './menu-item';

export interface ListFoldersProps {
  folders?: readonly Pick<Folder, 'id' | 'name'>[] | null;
  /** Receives the chosen folder's id, or nothing for out of every folder. */
  updateFolder: (folderId?: string) => void;
  /** The folder the item lies in, if any. */
  folderId?: string | null;
  Item: MenuItemComponent;
}

/** Where an item may move: out of its folder, or into one of the other folders. */
export function ListFolders({ folders, updateFolder, folderId, Item }: ListFoldersProps) {
  const { t } = useTranslation();
  if (!folders) return null;
  const targets = folders.filter((f) => f.id !== folderId);
  return (
    <>
      {folderId && (
        <Fragment>
          <Item onClick={() => updateFolder()}>
            <Icon icon={qvArrowUpFromDot} size="small" />
            <span>{t('folders.move_out_of_folder')}</span>
          </Item>
          {targets.length > 0 && <Separator className="my-1" />}
        </Fragment>
      )}
      {targets.map((f) => (
        <Item key={f.id} onClick={() => updateFolder(f.id)}>
          <Icon icon={qvBiFolder} size="small" />
          <span className="truncate">{f.name}</span>
        </Item>
      ))}
      {!folderId && targets.length === 0 && <Item disabled>{t('folders.no_folders_found')}</Item>}
    </>
  );
}

export default ListFolders;
