import { useCallback, useMemo, useRef, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_WALL, GET_WALL_PUBLIC } from '../../js/graphql/docs';
import { GET_WALLS } from '../../js/graphql/lists';
import type { Wall } from '../../js/types';
import { isWallGoneError, isWrongWorkspaceWallError } from '../../utils/data-layer/wall-errors';
import { filterItems } from '../../utils/helpers/filter-items';
import { sortedItems } from '../../utils/helpers/sort-items';
import type { FilterType } from '../use-display';
import { useParams } from '../use-params-wrapper';

export const ITEMS_PER_PAGE = 20;

export interface DocDataOptions {
  projectId?: string;
  folderId?: string;
  filters?: Partial<FilterType> | null;
  docId?: string;
  forceDoc?: boolean;
  skipDocs?: boolean;
  category?: string;
  /** The docs page itself reads the network too; other readers take the cache. */
  live?: boolean;
}

/** The docs of a folder, a space or all spaces (only the last pages), and the open doc. */
export default function useDocData({ projectId, folderId, filters, docId, forceDoc, skipDocs, category: given, live }: DocDataOptions = {}) {
  const params = useParams();
  const category = given ?? params.category;
  const variables = useMemo(() => (folderId ? { folder: folderId } : projectId ? { project: projectId } : {}), [folderId, projectId]);
  const allSpaces = !folderId && !projectId;
  const list = useQuery<{ getWalls?: Wall[] | null }>(GET_WALLS, {
    variables,
    skip: !!skipDocs || (!!category && category !== 'docs'),
    fetchPolicy: live ? 'cache-and-network' : 'cache-first',
  });
  const raw = useMemo(() => (list.data?.getWalls ?? []).filter(Boolean), [list.data]);

  const opening = !!forceDoc && !!docId;
  const one = useQuery<{ getWall?: Wall | null }>(GET_WALL, {
    variables: { id: docId ?? '' },
    skip: !opening,
    fetchPolicy: 'cache-and-network',
    errorPolicy: 'all',
  });
  const gone = isWallGoneError(one.error as never);
  const askPublic = opening && !one.loading && !one.data?.getWall && !gone && !isWrongWorkspaceWallError(one.error as never);
  const shared = useQuery<{ getWorkspace?: Wall | null }>(GET_WALL_PUBLIC, { variables: { workspace: docId ?? '' }, skip: !askPublic });

  const [pageHasMore, setPageHasMore] = useState<boolean | undefined>(undefined);
  const [loadingMore, setLoadingMore] = useState(false);
  const running = useRef(false);
  const lastOffset = useRef<number | null>(null);
  const hasMore = allSpaces && (pageHasMore ?? raw.length > 0);

  const loadMoreDocs = useCallback(async () => {
    if (!hasMore || list.loading || running.current) return false;
    const offset = raw.length;
    // The same offset twice: the previous page never reached the list.
    if (lastOffset.current === offset) {
      setPageHasMore(false);
      return false;
    }
    lastOffset.current = offset;
    running.current = true;
    setLoadingMore(true);
    try {
      const { data } = await list.fetchMore({ variables: { ...variables, offset, limit: ITEMS_PER_PAGE } });
      const arrived = (data?.getWalls ?? []).length > 0;
      setPageHasMore(arrived);
      return arrived;
    } catch {
      return false;
    } finally {
      running.current = false;
      setLoadingMore(false);
    }
  }, [hasMore, list, raw.length, variables]);

  const docs = useMemo(() => {
    const search = filters?.search?.trim().toLowerCase() ?? '';
    const shown = raw.filter((d) => filterItems(d as never, filters) && (!search || (d.title ?? '').toLowerCase().includes(search)));
    return sortedItems(shown as never[], filters) as Wall[];
  }, [filters, raw]);

  const doc = useMemo(() => {
    if (!docId) return undefined;
    const fetched = one.data?.getWall;
    if (fetched?.id === docId) return fetched;
    const listed = raw.find((d) => d.id === docId);
    if (listed) return listed;
    const open = shared.data?.getWorkspace;
    return open?.id === docId ? open : undefined;
  }, [docId, one.data, raw, shared.data]);

  const settled = opening && !one.loading && !(askPublic && shared.loading);
  const docMissing = settled && (gone || !!doc?.deletedAt || !doc);

  return {
    doc,
    docMissing,
    docs,
    loading: (list.loading && !raw.length) || loadingMore,
    loadMoreDocs,
    hasMore,
  };
}
