import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_FOLDERS } from '../../js/graphql/lists';
import type { Folder } from '../../js/types';
import type { FilterType } from '../use-display';
import { filterItems } from '../../utils/helpers/filter-items';
import { sortedItems } from '../../utils/helpers/sort-items';
import { ITEMS_PER_PAGE, unseen, usePageLoader } from '../files/paging';
import { useParams } from '../use-params-wrapper';
import { isFolderKind } from './use-folder-data-folder';

type FoldersData = { getFolders?: Folder[] | null };

/** The folders of a space or folder, of kind `files` or `docs`, as the display shows them (no search). */
export function useFolderDataFolders({
  projectId,
  folderId,
  type,
  filters,
}: { projectId?: string; folderId?: string; type?: string; filters?: Partial<FilterType> | null } = {}) {
  const { category } = useParams();
  const kind = type ?? category;
  const variables = useMemo(() => ({ type: kind, project: projectId, folder: folderId }), [kind, projectId, folderId]);
  const { data, loading, error, refetch, fetchMore } = useQuery<FoldersData>(GET_FOLDERS, {
    variables,
    skip: !projectId || !isFolderKind(kind),
  });
  const raw = useMemo(() => (data?.getFolders ?? []).filter(Boolean), [data]);

  // The server pages folders by the `offset` and `limit` that GetFolders declares.
  const fetchPage = useCallback(async () => {
    let page: Folder[] = [];
    await fetchMore({
      variables: { ...variables, offset: raw.length, limit: ITEMS_PER_PAGE },
      updateQuery: (prev, { fetchMoreResult }) => {
        page = fetchMoreResult?.getFolders?.filter(Boolean) ?? [];
        const held = prev?.getFolders ?? [];
        return { ...prev, getFolders: [...held, ...unseen(held, page)] };
      },
    });
    return page;
  }, [fetchMore, raw.length, variables]);
  const pager = usePageLoader(fetchPage, JSON.stringify(variables));

  const hasMore = pager.hasMorePage ?? raw.length === ITEMS_PER_PAGE;
  const folders = useMemo(() => sortedItems(raw.filter((f) => filterItems(f, filters)), filters), [filters, raw]);

  const loadMoreFolders = useCallback(async () => {
    if (!hasMore || loading || pager.running.current) return false;
    return pager.load();
  }, [hasMore, loading, pager]);

  return { folders, loading, loadingMore: pager.loadingMore, hasMore, error, refetch, loadMoreFolders };
}
