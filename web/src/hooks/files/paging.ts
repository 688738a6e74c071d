import { useCallback, useEffect, useMemo, useRef, useState } from 'react';

/** Page size of file and folder lists. */
export const ITEMS_PER_PAGE = 20;

type Identified = { id?: string | null } | null | undefined;

/** The items of `page` that `list` does not hold yet (by id). */
export function unseen<T extends Identified>(list: readonly T[], page: readonly T[]): T[] {
  const held = new Set(list.map((x) => x?.id));
  return page.filter((x) => !held.has(x?.id));
}

type ListData<F extends string, T> = { [K in F]?: T[] | null };

/**
 * The fetch-more options of the page after `offset` items of list `field`: its items that the cached list does not
 * hold yet are appended to it. `page()` answers the page as it came, once it has.
 */
export function nextPage<F extends string, T extends Identified>(field: F, variables: Record<string, unknown>, offset: number) {
  let page: T[] = [];
  return {
    options: {
      variables: { ...variables, offset, limit: ITEMS_PER_PAGE },
      updateQuery: (prev: ListData<F, T>, { fetchMoreResult }: { fetchMoreResult?: ListData<F, T> }): ListData<F, T> => {
        page = (fetchMoreResult?.[field] ?? []).filter(Boolean);
        const held = prev?.[field] ?? [];
        return { ...prev, [field]: [...held, ...unseen(held, page)] } as ListData<F, T>;
      },
    },
    page: () => page,
  };
}

/**
 * One page request at a time. The running flag is released when the request settles, whatever it brought, so a
 * page that repeats what is listed can never stall further paging. `fetchPage` answers the page it got.
 */
export function usePageLoader<T>(fetchPage: () => Promise<readonly T[]>, listKey: string) {
  const running = useRef(false);
  const [loadingMore, setLoadingMore] = useState(false);
  const [hasMorePage, setHasMorePage] = useState<boolean | undefined>(undefined);
  const load = useCallback(async (): Promise<boolean> => {
    if (running.current) return false;
    running.current = true;
    setLoadingMore(true);
    try {
      const page = await fetchPage();
      setHasMorePage(page.length === ITEMS_PER_PAGE);
      return page.length > 0;
    } catch {
      return false;
    } finally {
      running.current = false;
      setLoadingMore(false);
    }
  }, [fetchPage]);
  // Another list starts over: whether more follows is the full load's to say again.
  useEffect(() => setHasMorePage(undefined), [listKey]);
  return useMemo(() => ({ load, loadingMore, running, hasMorePage, setHasMorePage }), [load, loadingMore, hasMorePage]);
}
