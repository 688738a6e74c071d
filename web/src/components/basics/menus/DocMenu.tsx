import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Project, Wall } from '../../../js/types';
import useDocCreate from '../../../hooks/docs/use-doc-create';
import useDocDelete from '../../../hooks/docs/use-doc-delete';
import useDocDuplicate from '../../../hooks/docs/use-doc-duplicate';
import useDocExport from '../../../hooks/docs/use-doc-export';
import useDocShare from '../../../hooks/docs/use-doc-share';
import useDocUpdate from '../../../hooks/docs/use-doc-update';
import { useFolderDataFolders } from '../../../hooks/folders/use-folder-data-folders';
import { useEditText } from '../../../hooks/use-edit-text';
import { generateCuid } from '../../../utils/optimistic';
import {
  openDialog,
  qvArrowRightLeft,
  qvCirclePlus,
  qvCopyPlus,
  qvCopyUrl,
  qvExport,
  qvLink,
  qvPencil,
  qvShare,
  qvTrash,
  showToast,
  useClipboard,
  Icon,
} from '../../../vestrel';
import { ListProjects } from './TaskMenu/ListProjects';
import { ListFolders } from './ListFolders';
import { docAddress, editedEmbedAddress, isEmbedded } from './item-addresses';
import { Entry, ItemMenu, SubEntry, type MenuKind, type MenuKit } from './item-menu';
import type { MenuItemComponent } from './menu-item';

export interface DocMenuProps {
  menu?: MenuKind;
  projectId?: string;
  doc: Wall;
  /** The id of the element showing the doc's title, which "Rename Doc" edits in place. */
  tag?: string;
  /** The open doc's own menu (in its header), whose first entry makes a new doc. */
  displayed?: boolean;
  onOpenChange?: (open: boolean) => void;
  folderId?: string;
  children: ReactNode;
}

function DocEntries({ Menu, Item, projectId, doc, tag, displayed, folderId }: Omit<DocMenuProps, 'children' | 'menu' | 'onOpenChange'> & { Menu: MenuKit; Item: MenuItemComponent }) {
  const { t } = useTranslation();
  const space = doc.project?.id ?? projectId;
  const currentFolder = doc.folder?.id ?? folderId;
  const { setWorkspace } = useDocCreate();
  const { ediDoc } = useDocUpdate();
  const { duplicateDoc } = useDocDuplicate();
  const { deleteDoc } = useDocDelete(projectId, folderId);
  const { handleDocSharing } = useDocShare(projectId, folderId);
  const { handleExportPdf } = useDocExport();
  const { copyToClipboard } = useClipboard();
  const { folders } = useFolderDataFolders({ projectId: space ?? undefined, type: 'docs' });
  const { enableTextEditing } = useEditText({
    id: tag ?? '',
    onSave: (title) => {
      if (title !== (doc.title ?? '')) void ediDoc({ variables: { wall: doc.id, title } });
    },
  });
  const embedded = isEmbedded(doc);
  const body = (doc.description ?? '').trim();

  const editUrl = () =>
    openDialog({
      variant: 'creation',
      theme: 'light',
      imageHeader: <Icon icon={qvLink} size="large" />,
      title: t('doc_menu.edit_url'),
      initialValue: body,
      primaryButton: {
        text: t('general.save'),
        onClick: ({ primaryValue }) => {
          if (!primaryValue.trim()) return;
          const address = editedEmbedAddress(primaryValue);
          // Only an https page may be embedded.
          if (!address) {
            showToast({ variant: 'info', title: t('docs.url_must_start'), description: 'https://' });
            return;
          }
          void ediDoc({ variables: { wall: doc.id, description: address } });
        },
      },
      secondaryButton: { text: t('general.cancel') },
    });

  const moveToFolder = (target?: string) =>
    void ediDoc({ variables: { wall: doc.id, folder: target ?? null }, context: { folder: currentFolder ?? null, type: 'docs' } });
  const moveToSpace = (target: Project | null) => {
    if (!target?.id) return;
    void ediDoc({
      variables: { wall: doc.id, project: target.id, folder: null },
      context: { folder: currentFolder ?? null, project: currentFolder ? undefined : (space ?? null), type: 'docs' },
    });
  };

  return (
    <>
      {displayed ? (
        <Item onClick={() => void setWorkspace({ variables: { id: generateCuid(), project: projectId } }).catch(() => undefined)}>
          <Entry icon={qvCirclePlus} label={t('docs.createnew')} />
        </Item>
      ) : (
        tag && (
          // The menu closes first; the title then takes the focus.
          <Item onClick={() => setTimeout(enableTextEditing, 0)}>
            <Entry icon={qvPencil} label={t('docs.editdoc')} />
          </Item>
        )
      )}
      <Item onClick={() => void duplicateDoc(doc).catch(() => undefined)}>
        <Entry icon={qvCopyPlus} label={t('general.duplicate')} />
      </Item>
      <Item onClick={() => void copyToClipboard(docAddress(window.location.origin, doc, folderId))}>
        <Entry icon={qvCopyUrl} label={t('doc_menu.copy_tessarune_url')} />
      </Item>
      {embedded && (
        <>
          <Item onClick={() => void copyToClipboard(body)}>
            <Entry icon={qvCopyUrl} label={t('doc_menu.copy_google_url')} />
          </Item>
          <Item onClick={editUrl}>
            <Entry icon={qvLink} label={t('doc_menu.edit_url')} />
          </Item>
        </>
      )}
      <Item onClick={() => handleDocSharing(doc)}>
        <Entry icon={qvShare} label={t('general.share')} />
      </Item>
      <SubEntry Menu={Menu} icon={qvExport} label={t('general.export')}>
        <Item onClick={() => handleExportPdf(doc.title ?? '')}>{t('docs.exportpdf')}</Item>
      </SubEntry>
      <SubEntry Menu={Menu} icon={qvArrowRightLeft} label={t('docs.moveto')}>
        <ListFolders Item={Item} folders={folders} folderId={currentFolder} updateFolder={moveToFolder} />
      </SubEntry>
      <SubEntry Menu={Menu} icon={qvArrowRightLeft} label={t('general.moveto_space')}>
        <ListProjects Item={Item} projectId={space} onClick={moveToSpace} />
      </SubEntry>
      <Item onClick={() => deleteDoc(doc)}>
        <Entry icon={qvTrash} label={t('docs.remove')} />
      </Item>
    </>
  );
}

/** The actions on a doc, by right click or from its dots button. */
export function DocMenu({ menu, onOpenChange, children, ...rest }: DocMenuProps) {
  return (
    <ItemMenu menu={menu} onOpenChange={onOpenChange} testId="doc-menu" entries={(Menu, Item) => <DocEntries Menu={Menu} Item={Item} {...rest} />}>
      {children}
    </ItemMenu>
  );
}

export default DocMenu;
