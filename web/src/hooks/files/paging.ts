import { useCallback, useEffect, useMemo, useRef, useState } from 'react';

/** Page size of file and folder lists. */
export const ITEMS_PER_PAGE = 20;

type Identified = { id?: string | null } | null | undefined;

/** The items of `page` that `list` does not hold yet (by id). */
export function unseen<T extends Identified>(list: readonly T[], page: readonly T[]): T[] {
  const held = new Set(list.map((x) => x?.id));
  return page.filter((x) => !held.has(x?.id));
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
