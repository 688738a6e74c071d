import { lazy, Suspense, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import useDocCreate from '../../../../hooks/docs/use-doc-create';
import useDocData from '../../../../hooks/docs/use-doc-data';
import useDocShare from '../../../../hooks/docs/use-doc-share';
import { useFolderDataFolder } from '../../../../hooks/folders/use-folder-data-folder';
import { useDisplay } from '../../../../hooks/use-display';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { generateCuid } from '../../../../utils/optimistic';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { Button, Icon, Skeleton, qvBiDocMono, qvEllipsis, qvHistory, qvPlus } from '../../../../vestrel';
import { Header } from '../../../basics/Header';
import { DocMenu } from '../../../basics/menus/DocMenu';
import { DocsMenu } from '../../../basics/menus/DocsMenu';
import { DisplayMenu } from '../../../basics/menus/DisplayMenu';
import { isEmbedded } from '../../../basics/menus/item-addresses';
import { DocsView } from './DocsView';
import { EmbeddedDoc } from './EmbeddedDoc';

const Doc = lazy(lazyWithRetry(() => import('./Doc')));
const VersionHistoryDialog = lazy(lazyWithRetry(() => import('../../../basics/version-history/VersionHistoryDialog')));

function DocsSkeleton({ grid }: { grid: boolean }) {
  return (
    <div data-testid="docs-skeleton" className={grid ? 'grid grid-cols-[repeat(auto-fill,minmax(240px,1fr))] gap-3 p-4' : 'flex flex-col gap-2 p-4'}>
      {(grid ? [0, 1, 2, 3, 4, 5] : [0, 1, 2, 3]).map((i) => (grid ? <Skeleton key={i} className="h-[200px] rounded-xl" /> : <Skeleton key={i} height={44} />))}
    </div>
  );
}

/** The documents page: the place's folders and docs, or the open doc. */
export default function Docs() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { project, id: routeFolder, id2: docId } = useParams();
  const { folder } = useFolderDataFolder(routeFolder);
  // The folder's id counts once the folder is known.
  const folderId = folder?.id;
  const { filters, defaultFilters, handleFilter } = useDisplay('doc');
  const { docs, doc, docMissing, loading, loadMoreDocs, hasMore } = useDocData({ projectId: project, folderId, filters, docId, forceDoc: !!docId, live: !docId });
  const { setWorkspace } = useDocCreate();
  const { handleDocSharing } = useDocShare(project, folderId);
  const [history, setHistory] = useState(false);
  const open = doc && doc.id === docId ? doc : undefined;
  const embedded = isEmbedded(open);

  // A deep link lands in the doc's own space: the list of another space never holds it, the doc fetched by id does.
  useEffect(() => {
    if (!docId || !project || project === 'overview') return;
    const known = docs.find((d) => d.id === docId) ?? (doc?.id === docId ? doc : undefined);
    const own = known?.project?.id;
    if (own && own !== project) navigate(`/${own}/docs${known.folder?.id ? `/${known.folder.id}` : ''}/d/${docId}`, { replace: true });
  }, [doc, docId, docs, navigate, project]);
  // A missing doc leaves for its list.
  useEffect(() => {
    if (docMissing) navigate(`/${project ?? 'overview'}/docs${routeFolder ? `/${routeFolder}` : ''}`, { replace: true });
  }, [docMissing, navigate, project, routeFolder]);

  const createDoc = () => void setWorkspace({ variables: { id: generateCuid(), project, folder: folderId } }).catch(() => undefined);
  // A space's own level lists its docs outside folders; a folder its own.
  const shown = project && !folderId ? docs.filter((d) => !d.folder?.id) : docs;

  const menu = open ? (
    <div className="flex items-center gap-1">
      {!embedded && (
        <Button variant="ghost" size="small" aria-label={t('docs.history')} onClick={() => setHistory(true)}>
          <Icon icon={qvHistory} size="small" />
        </Button>
      )}
      <DocMenu menu="dropdownmenu" doc={open} projectId={project} folderId={folderId} displayed>
        <Button variant="ghost" size="small" aria-label="Menu">
          <Icon icon={qvEllipsis} size="small" />
        </Button>
      </DocMenu>
    </div>
  ) : (
    <DocsMenu menu="dropdownmenu" createDoc={createDoc} projectId={project}>
      <Button variant="ghost" size="small" aria-label={t('docs.createnew')}>
        <Icon icon={qvPlus} size="small" />
      </Button>
    </DocsMenu>
  );

  let body;
  if (!docId) {
    body = loading && !shown.length ? <DocsSkeleton grid={filters.grid} /> : <DocsView docs={shown} grid={filters.grid} folderId={folderId} createDoc={createDoc} loadMoreDocs={loadMoreDocs} hasMore={hasMore} loading={loading} />;
  } else if (!open) body = <Skeleton fullWidth height={200} className="m-4" />;
  else if (embedded) body = <EmbeddedDoc url={(open.description ?? '').trim()} />;
  else {
    body = (
      <Suspense fallback={<Skeleton fullWidth height={200} className="m-4" />}>
        <Doc key={open.id} doc={open} />
      </Suspense>
    );
  }

  const page = (
    <div data-testid="docs-page" className="flex h-full flex-col">
      <Header icon={qvBiDocMono} title={t('categories.docs')} search={filters.search} onSearch={(search) => handleFilter({ ...filters, search })} menu={menu}>
        {open?.shared && (
          <Button variant="secondary" size="small" onClick={() => handleDocSharing(open)}>
            {t('general.shared')}
          </Button>
        )}
        {!open && <DisplayMenu type="doc" filters={filters} defaultFilters={defaultFilters} handleFilter={handleFilter} />}
      </Header>
      <div className="min-h-0 flex-1">{body}</div>
      {open && history && (
        <Suspense fallback={null}>
          <VersionHistoryDialog documentId={open.id} title={open.title ?? ''} open={history} onOpenChange={setHistory} />
        </Suspense>
      )}
    </div>
  );
  return docId ? page : (
    <DocsMenu createDoc={createDoc} projectId={project}>
      {page}
    </DocsMenu>
  );
}
