import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_FILES } from '../../js/graphql/lists';
import { GET_FILE } from '../../js/graphql/files';
import type { File as FileRecord } from '../../js/types';
import type { FilterType } from '../use-display';
import { filterItems } from '../../utils/helpers/filter-items';
import { sortedItems } from '../../utils/helpers/sort-items';
import { useParams } from '../use-params-wrapper';
import { useUsers } from '../users/use-users';
import { ITEMS_PER_PAGE, unseen, usePageLoader } from './paging';

export interface FileListOptions {
  projectId?: string;
  folderId?: string;
  taskId?: string;
  privatId?: string;
  filters?: Partial<FilterType> | null;
  fileId?: string;
  forceFile?: boolean;
  skipFiles?: boolean;
  category?: string;
}

type FilesData = { getFiles?: FileRecord[] | null };

/** The query variables of a file list: its one scope, and the category unless it is the files or tasks section. */
export function fileListVariables({ projectId, folderId, taskId, privatId }: FileListOptions, category?: string): Record<string, string> {
  const scope: Record<string, string> = folderId
    ? { folder: folderId }
    : taskId
      ? { task: taskId }
      : projectId
        ? { project: projectId }
        : privatId
          ? { privat: privatId }
          : {};
  if (category && category !== 'files' && category !== 'tasks') scope.category = category;
  return scope;
}

/** The files of a space, folder, task or private conversation (or of all spaces), paged by 20, as the display shows them. */
export function useFileDataFiles(options: FileListOptions = {}) {
  const params = useParams();
  const category = options.category ?? params.category;
  const { projectId, folderId, taskId, privatId } = options;
  const variables = useMemo(
    () => fileListVariables({ projectId, folderId, taskId, privatId }, category),
    [projectId, folderId, taskId, privatId, category],
  );
  const { data, loading, error, refetch, fetchMore } = useQuery<FilesData>(GET_FILES, { variables, skip: !!options.skipFiles });
  const single = useQuery<{ getFile?: FileRecord | null }>(GET_FILE, {
    variables: { file: options.fileId },
    skip: !options.forceFile || !options.fileId,
  });
  const { resolveUser } = useUsers();
  const raw = useMemo(() => (data?.getFiles ?? []).filter(Boolean), [data]);

  const fetchPage = useCallback(async () => {
    let page: FileRecord[] = [];
    await fetchMore({
      variables: { ...variables, offset: raw.length, limit: ITEMS_PER_PAGE },
      updateQuery: (prev, { fetchMoreResult }) => {
        page = fetchMoreResult?.getFiles?.filter(Boolean) ?? [];
        const held = prev?.getFiles ?? [];
        return { ...prev, getFiles: [...held, ...unseen(held, page)] };
      },
    });
    return page;
  }, [fetchMore, raw.length, variables]);
  const pager = usePageLoader(fetchPage, JSON.stringify(variables));

  const withAuthor = useCallback((f: FileRecord): FileRecord => ({ ...f, author: resolveUser(f.author) ?? f.author }), [resolveUser]);

  const files = useMemo(() => {
    const search = options.filters?.search?.trim().toLowerCase() ?? '';
    const shown = raw
      .map(withAuthor)
      .filter((f) => filterItems(f, options.filters) && (!search || (f.name ?? '').toLowerCase().includes(search)));
    return sortedItems(shown, options.filters);
  }, [options.filters, raw, withAuthor]);

  const fetched = single.data?.getFile;
  const file = useMemo(() => {
    if (fetched) return withAuthor(fetched);
    return options.fileId ? files.find((f) => f.id === options.fileId) : undefined;
  }, [fetched, files, options.fileId, withAuthor]);

  // After a full load more may follow when the page was full; after a page, when that page was full.
  const hasMore = pager.hasMorePage ?? raw.length >= ITEMS_PER_PAGE;

  const loadMoreFiles = useCallback(async () => {
    if (!hasMore || loading || pager.running.current) return false;
    return pager.load();
  }, [hasMore, loading, pager]);

  const refetchFiles = useCallback(() => {
    pager.setHasMorePage(undefined);
    return refetch();
  }, [pager, refetch]);

  return {
    file,
    files,
    loading: loading || pager.loadingMore,
    hasMore,
    filesError: error,
    refetchFiles,
    loadMoreFiles,
  };
}
