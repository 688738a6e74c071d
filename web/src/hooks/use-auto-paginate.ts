import { useCallback, useEffect, useRef, type RefObject } from 'react';

export const SCROLL_THRESHOLD = 400;
export const MEASURE_DELAY_MS = 100;
export const MEASURE_INTERVAL_MS = 300;
export const MAX_MEASURES = 20;

/** What a virtual list's handle offers (the shape of a TanStack virtualizer). */
export interface VirtualListHandle {
  scrollOffset: number | null;
  scrollRect: { height: number } | null;
  getTotalSize: () => number;
}
export type PaginateTarget = VirtualListHandle | Pick<HTMLElement, 'scrollTop' | 'clientHeight' | 'scrollHeight'>;

interface Measure {
  offset: number;
  viewport: number;
  total: number;
}

function measure(target: PaginateTarget | null | undefined): Measure | null {
  if (!target) return null;
  if ('getTotalSize' in target) {
    return { offset: target.scrollOffset ?? 0, viewport: target.scrollRect?.height ?? 0, total: target.getTotalSize() };
  }
  return { offset: target.scrollTop, viewport: target.clientHeight, total: target.scrollHeight };
}

export interface AutoPaginateOptions {
  targetRef: RefObject<PaginateTarget | null>;
  itemCount: number;
  hasMore: boolean;
  loading: boolean;
  loadMore: () => Promise<unknown> | unknown;
}

/** Loads the next page near the end of a list, and keeps loading while a short list does not fill its viewport. */
export function useAutoPaginate({ targetRef, itemCount, hasMore, loading, loadMore }: AutoPaginateOptions) {
  const latest = useRef({ hasMore, loading, loadMore });
  latest.current = { hasMore, loading, loadMore };
  const fetching = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const fetchNext = useCallback(() => {
    if (fetching.current) return;
    fetching.current = true;
    // The next fetch waits a frame after this one settles, so the appended rows are committed first.
    const release = () => requestAnimationFrame(() => (fetching.current = false));
    Promise.resolve()
      .then(() => latest.current.loadMore())
      .then(release, release);
  }, []);

  const cancel = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);

  const startChecking = useCallback(
    (delay: number) => {
      cancel();
      const check = (done: number) => {
        timer.current = null;
        if (!latest.current.hasMore || latest.current.loading) return;
        const m = measure(targetRef.current);
        const measured = !!m && m.viewport > 0;
        if (measured && m.total > m.viewport + SCROLL_THRESHOLD) return;
        if (done >= MAX_MEASURES) return;
        if (measured) fetchNext();
        timer.current = setTimeout(() => check(done + 1), MEASURE_INTERVAL_MS);
      };
      timer.current = setTimeout(() => check(0), delay);
    },
    [cancel, fetchNext, targetRef],
  );

  useEffect(() => {
    if (hasMore && !loading) startChecking(MEASURE_DELAY_MS);
    return cancel;
  }, [itemCount, hasMore, loading, startChecking, cancel]);

  useEffect(() => {
    let frame: number | null = null;
    const onResize = () => {
      if (frame !== null) cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        frame = null;
        startChecking(0);
      });
    };
    window.addEventListener('resize', onResize);
    return () => {
      window.removeEventListener('resize', onResize);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [startChecking]);

  return useCallback(
    (offset?: number) => {
      const target = targetRef.current;
      if (!target || !latest.current.hasMore || latest.current.loading) return;
      const m = measure(target)!;
      const at = offset ?? m.offset;
      if (at + m.viewport >= m.total - SCROLL_THRESHOLD) fetchNext();
    },
    [targetRef, fetchNext],
  );
}
