import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import useDocCreate, { type EmbedType } from '../../../hooks/docs/use-doc-create';
import { useFolderDialog } from '../../../hooks/folders/use-folder-dialog';
import { useParams } from '../../../hooks/use-params-wrapper';
import { qvBiFolder, qvCirclePlus, qvLink, qvMuGoogleDoc, qvMuGoogleExcel, qvMuGoogleSlide } from '../../../vestrel';
import { Entry, ItemMenu, type MenuKind } from './item-menu';
import type { MenuItemComponent } from './menu-item';

const EMBEDS: [EmbedType, string, typeof qvLink][] = [
  ['doc', ' Google Doc', qvMuGoogleDoc],
  ['sheet', ' Google Sheet', qvMuGoogleExcel],
  ['slide', ' Google Slide', qvMuGoogleSlide],
  ['url', ' Url', qvLink],
];

/** The docs create menu's entries, for a menu of either kind. */
export function DocsMenuContent({ createDoc, projectId, MenuComponent }: { createDoc: () => void; projectId?: string; variant?: string; MenuComponent: MenuItemComponent }) {
  const { t } = useTranslation();
  const Item = MenuComponent;
  const { id: folderId } = useParams();
  const { handleFolderDialog } = useFolderDialog({ projectId, folderId, type: 'docs' });
  const { handleEmbeded } = useDocCreate();
  return (
    <>
      <Item onClick={createDoc}>
        <Entry icon={qvCirclePlus} label={t('docs.createnew')} />
      </Item>
      <Item disabled={!projectId} onClick={() => handleFolderDialog()}>
        <Entry icon={qvBiFolder} label={t('docs.createnewfolder')} />
      </Item>
      {EMBEDS.map(([kind, label, icon]) => (
        <Item key={kind} onClick={() => handleEmbeded(kind)}>
          <Entry icon={icon} label={t('docs.embed') + label} />
        </Item>
      ))}
    </>
  );
}

/** What can be made on the documents page: a doc, a folder, an embedded page. */
export function DocsMenu({ menu, createDoc, projectId, children }: { menu?: MenuKind; createDoc: () => void; projectId?: string; children: ReactNode }) {
  return (
    <ItemMenu menu={menu} testId="docs-menu" entries={(_Menu, Item) => <DocsMenuContent createDoc={createDoc} projectId={projectId} MenuComponent={Item} />}>
      {children}
    </ItemMenu>
  );
}

export default DocsMenu;
