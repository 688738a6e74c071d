import { startTransition, useCallback, useMemo, useState, type DragEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import type { Folder, Wall } from '../../../../js/types';
import { getGoogleDocIcon } from '../../../../hooks/docs/use-doc-utils';
import useDocUpdate from '../../../../hooks/docs/use-doc-update';
import { EmojiPopover } from '../../Chat/EmojiPopover';
import { useFolderDataFolders } from '../../../../hooks/folders/use-folder-data-folders';
import { useAge } from '../../../../hooks/use-age';
import useDragSystem from '../../../../hooks/use-drag-system';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { Button, Icon, ITEM_ATTR, Skeleton, cn, qvBiDocMono, qvBiFolder, qvLink } from '../../../../vestrel';
import { CoverImage } from '../../../basics/CoverImage';
import { CoverTile } from '../../../basics/FileThumbnail';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { UserAvatar } from '../../../basics/UserAvatar';
import { VirtualItems } from '../../../basics/VirtualItems';
import { DRAG_SOURCE_CLASSES, GRID_CARD_CLASSES, ITEM_MENU_ACTIVE_CLASS, actionRevealClasses, dropTargetProps } from '../../../basics/item-styles';
import { DocMenu } from '../../../basics/menus/DocMenu';
import { FolderMenu } from '../../../basics/menus/FolderMenu';
import { MenuDotsButton } from '../../../basics/menus/item-menu';

type Item = { kind: 'folder'; folder: Folder } | { kind: 'doc'; doc: Wall };

/** The address that opens a doc from the list: the page's space, else the doc's own. */
export function docLink(doc: Pick<Wall, 'id' | 'folder' | 'project'>, pageSpace?: string) {
  const folder = doc.folder?.id ? `${doc.folder.id}/` : '';
  return `/${pageSpace ?? doc.project?.id ?? 'overview'}/docs/${folder}d/${doc.id}`;
}

/** A quiet drawing of a page: a heading bar and seven lines whose widths turn with the doc's id. */
function PageMock({ id }: { id: string }) {
  const turn = id.charCodeAt(id.length - 1) % 7;
  const widths = [92, 78, 85, 64, 88, 72, 56];
  return (
    <div className="flex h-full flex-col gap-1.5 bg-secondary px-6 pt-5">
      <div className="mb-1 h-2.5 w-2/5 rounded bg-primaryBorder" />
      {widths.map((_, i) => (
        <div key={i} className="h-1.5 rounded bg-primaryBorder/70" style={{ width: `${widths[(i + turn) % 7]}%` }} />
      ))}
    </div>
  );
}

/** A doc's emoji, picked in place (saved at once), or the Google icon of an embedded Google document. */
function DocIcon({ doc }: { doc: Wall }) {
  const { ediDoc } = useDocUpdate();
  const google = getGoogleDocIcon(doc);
  if (google) return <Icon icon={google} size="small" />;
  return (
    <span data-testid="docs-doc-emoji" onClick={(e) => e.stopPropagation()}>
      <EmojiPopover
        emoji={doc.emoji}
        fallbackIcon={<Icon icon={qvBiDocMono} size="small" />}
        handleEmoji={(e) => void ediDoc({ variables: { wall: doc.id, emoji: e.native } })}
      />
    </span>
  );
}

export interface DocsViewProps {
  docs: Wall[];
  grid: boolean;
  folderId?: string;
  createDoc: () => void;
  loadMoreDocs: () => Promise<unknown>;
  hasMore: boolean;
  loading: boolean;
}

/** The place's folders, then its docs, as cards or rows. */
export function DocsView({ docs, grid, folderId, createDoc, loadMoreDocs, hasMore, loading }: DocsViewProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const age = useAge();
  const { project } = useParams();
  const { resolveProject } = useSpaceData();
  const { folders } = useFolderDataFolders({ projectId: project, folderId, type: 'docs' });
  const drag = useDragSystem(project, folderId);
  const [menuFor, setMenuFor] = useState<string | null>(null);

  const items = useMemo<Item[]>(() => [...folders.map((folder) => ({ kind: 'folder' as const, folder })), ...docs.map((doc) => ({ kind: 'doc' as const, doc }))], [docs, folders]);
  const openDoc = useCallback(
    (doc: Wall) => {
      // A title being renamed in place takes the click.
      if (document.getElementById(`text-dashboard-${doc.id}`)?.isContentEditable) return;
      navigate(docLink(doc, project));
    },
    [navigate, project],
  );
  const onMenu = (id: string) => (open: boolean) => setMenuFor(open ? id : null);

  if (!loading && !items.length) {
    return (
      <div data-testid="docs-empty" className="flex h-full flex-col items-center justify-center gap-4 p-6 text-center">
        <img src="/images/collages/EmptyDocs.svg" alt="" className="h-40" />
        <p className="text-secondaryText">{t('docs.empty_state')}</p>
        <Button onClick={createDoc}>{t('docs.createnew')}</Button>
      </div>
    );
  }

  const folderItem = (folder: Folder): ReactNode => {
    const target = { id: folder.id, name: folder.name, __typename: 'Folder' };
    const tag = `text-dashboard-${folder.id}`;
    const over = drag.dragOverFolder === folder.id;
    const body = grid ? (
      <div className={cn(GRID_CARD_CLASSES, 'h-[200px] cursor-pointer', over && 'border-blue', menuFor === folder.id && ITEM_MENU_ACTIVE_CLASS)}>
        <div className="flex h-[140px] items-center justify-center bg-secondary">
          <CoverTile>
            <Icon icon={qvBiFolder} />
          </CoverTile>
        </div>
        <div className="flex flex-col px-3 py-2">
          <span id={tag} className="truncate text-sm font-medium">{folder.name}</span>
          <span className="text-xs text-secondaryText">{t('files.folder')}</span>
        </div>
      </div>
    ) : (
      <div className={cn('group flex h-11 cursor-pointer items-center gap-2 border-b border-primaryBorder px-4 text-sm hover:bg-secondary', over && 'bg-blue/10')}>
        <Icon icon={qvBiFolder} size="small" />
        <span id={tag} className="min-w-0 flex-1 truncate">{folder.name}</span>
        <span className="text-xs text-secondaryText">{t('files.folder')}</span>
      </div>
    );
    return (
      <FolderMenu folder={folder} project={project} tag={tag} category="docs" onOpenChange={onMenu(folder.id)}>
        <div
          data-testid="docs-folder"
          data-name={folder.name ?? ''}
          {...{ [ITEM_ATTR]: folder.id }}
          {...dropTargetProps(over)}
          onClick={() => startTransition(() => navigate(`/${folder.project?.id ?? project ?? 'overview'}/docs/${folder.id}`))}
          onDragOver={(e: DragEvent) => drag.handleDragOver(e, target)}
          onDragLeave={drag.handleDragLeave}
          onDrop={(e: DragEvent) => void drag.handleDrop(e, target)}
        >
          {body}
        </div>
      </FolderMenu>
    );
  };

  const docItem = (doc: Wall): ReactNode => {
    const tag = `text-dashboard-${doc.id}`;
    const google = getGoogleDocIcon(doc);
    const active = menuFor === doc.id;
    const space = resolveProject(doc.project);
    const menuButton = (
      <span className={actionRevealClasses(active)} onClick={(e) => e.stopPropagation()}>
        <DocMenu menu="dropdownmenu" doc={doc} projectId={project} folderId={folderId} tag={tag} onOpenChange={onMenu(doc.id)}>
          <MenuDotsButton />
        </DocMenu>
      </span>
    );
    const title = (
      <span id={tag} className="min-w-0 truncate text-sm font-medium">
        {doc.title || t('general.untitled')}
      </span>
    );
    const body = grid ? (
      <div className={cn(GRID_CARD_CLASSES, 'h-[200px] cursor-pointer', drag.draggedIdSet.has(doc.id) && DRAG_SOURCE_CLASSES, active && ITEM_MENU_ACTIVE_CLASS)}>
        <div className="relative h-[140px] shrink-0 overflow-hidden">
          {google ? (
            <div className="flex h-full items-center justify-center bg-secondary">
              <CoverTile>
                <Icon icon={google} />
              </CoverTile>
            </div>
          ) : doc.cover ? (
            <CoverImage cover={doc.cover} className="h-full w-full transition-transform duration-200 group-hover:scale-[1.03]" />
          ) : (
            <PageMock id={doc.id} />
          )}
          {!project && (
            <button
              type="button"
              className="absolute bottom-2 left-2 flex max-w-[80%] items-center gap-1 rounded-md bg-primary/90 px-1.5 py-0.5 text-xs"
              onClick={(e) => {
                e.stopPropagation();
                if (doc.project?.id) navigate(`/${doc.project.id}/docs`);
              }}
            >
              {space && <SpaceAvatar space={space} />}
              <span className="truncate">{space?.name ?? t('general.unassigned')}</span>
            </button>
          )}
          <div className="absolute right-2 top-2">{menuButton}</div>
        </div>
        <div className="flex min-w-0 flex-col gap-0.5 px-3 py-2">
          <span className="flex min-w-0 items-center gap-1.5">
            <DocIcon doc={doc} />
            {title}
          </span>
          <span className="text-xs text-secondaryText">{`${t('general.lastupdate')} ${age(doc.updatedAt)}`}</span>
        </div>
      </div>
    ) : (
      <div className={cn('group flex h-11 cursor-pointer items-center gap-2 border-b border-primaryBorder px-4 hover:bg-secondary', drag.draggedIdSet.has(doc.id) && DRAG_SOURCE_CLASSES, active && ITEM_MENU_ACTIVE_CLASS)}>
        <DocIcon doc={doc} />
        <span className="flex min-w-0 flex-1 items-center gap-1.5">
          {title}
          {doc.shared && <Icon icon={qvLink} size="small" />}
        </span>
        <span className="w-[120px] shrink-0 truncate text-xs text-secondaryText">{age(doc.updatedAt)}</span>
        <span className={cn('flex w-[110px] shrink-0 items-center gap-1.5 truncate text-xs', !doc.author && 'invisible')} data-testid="doc-author">
          {doc.author && <UserAvatar user={doc.author} />}
          <span className="truncate">{doc.author?.firstname ?? ''}</span>
        </span>
        {menuButton}
      </div>
    );
    return (
      <DocMenu doc={doc} projectId={project} folderId={folderId} tag={tag} onOpenChange={onMenu(doc.id)}>
        <div
          data-testid="docs-doc"
          data-title={doc.title ?? ''}
          {...{ [ITEM_ATTR]: doc.id }}
          draggable
          onClick={() => openDoc(doc)}
          onDragStart={(e) => drag.handleDragStart(e, [{ ...doc, __typename: 'Wall' }], folderId ?? null)}
          onDragEnd={drag.handleDragEnd}
        >
          {body}
        </div>
      </DocMenu>
    );
  };

  return (
    <VirtualItems
      testId="docs-view"
      items={items}
      grid={grid}
      hasMore={hasMore}
      loading={loading}
      loadMore={loadMoreDocs}
      keyOf={(i) => (i.kind === 'folder' ? `f${i.folder.id}` : i.doc.id)}
      renderItem={(i) => (i.kind === 'folder' ? folderItem(i.folder) : docItem(i.doc))}
      renderPlaceholder={() => <Skeleton className="h-[200px] w-full rounded-xl" />}
    />
  );
}

export default DocsView;
