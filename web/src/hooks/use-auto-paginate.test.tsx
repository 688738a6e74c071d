import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MAX_MEASURES, useAutoPaginate, type PaginateTarget } from './use-auto-paginate';

const ROW = 40;

/** A scrolling list whose pages append rows; `pages` more pages are available. */
function makeList({ viewport = 500, rows = 5, pages = 30, loadMs = 0 } = {}) {
  const list = {
    el: { scrollTop: 0, clientHeight: viewport, scrollHeight: rows * ROW } as PaginateTarget & { scrollTop: number; clientHeight: number; scrollHeight: number },
    rows,
    pagesLeft: pages,
    loads: [] as number[],
    loading: false,
    loadMore: vi.fn(() => {
      list.loads.push(Date.now());
      list.loading = loadMs > 0;
      return new Promise<void>((resolve) =>
        setTimeout(() => {
          list.rows += 5;
          list.pagesLeft -= 1;
          list.el.scrollHeight = list.rows * ROW;
          list.loading = false;
          resolve();
        }, loadMs),
      );
    }),
  };
  return list;
}

function render(list: ReturnType<typeof makeList>) {
  const ref = { current: list.el };
  return renderHook(
    ({ n }) => useAutoPaginate({ targetRef: ref, itemCount: n, hasMore: list.pagesLeft > 0, loading: list.loading, loadMore: list.loadMore }),
    { initialProps: { n: list.rows } },
  );
}

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] }));
afterEach(() => vi.useRealTimers());

describe('useAutoPaginate', () => {
  it('fills a short list until it is 400 px taller than its viewport, one load per 300 ms check', async () => {
    const list = makeList();
    render(list);
    await act(async () => vi.advanceTimersByTimeAsync(20_000));
    // 500 + 400 = 900 px needed; each load adds 200 px to the first 200.
    expect(list.el.scrollHeight).toBeGreaterThan(900);
    expect(list.rows).toBe(25);
    expect(list.loadMore).toHaveBeenCalledTimes(4);
    const gaps = list.loads.slice(1).map((t, i) => t - list.loads[i]);
    expect(gaps.every((g) => g === 300)).toBe(true);
  });

  it('stops after the measure limit when the list never fills', async () => {
    const list = makeList({ viewport: 100_000 });
    render(list);
    await act(async () => vi.advanceTimersByTimeAsync(60_000));
    expect(list.loadMore).toHaveBeenCalledTimes(MAX_MEASURES);
  });

  it('does not measure a list that has no viewport yet, and never loads when there are no more pages', async () => {
    const hidden = makeList({ viewport: 0 });
    render(hidden);
    await act(async () => vi.advanceTimersByTimeAsync(10_000));
    expect(hidden.loadMore).not.toHaveBeenCalled();

    const done = makeList({ pages: 0 });
    const { result } = render(done);
    await act(async () => vi.advanceTimersByTimeAsync(10_000));
    act(() => result.current(10_000));
    expect(done.loadMore).not.toHaveBeenCalled();
  });

  it('the scroll handler loads near the end, once while a fetch runs, and again a frame after it settles', async () => {
    const list = makeList({ viewport: 200, rows: 100, loadMs: 1000 });
    const { result } = render(list);
    act(() => result.current(100));
    expect(list.loadMore).not.toHaveBeenCalled();
    // 3600 + 200 >= 4000 - 400
    act(() => result.current(3600));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    act(() => result.current(3600));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(list.loadMore).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTimeAsync(1000));
    act(() => result.current(3600));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(list.loadMore).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTimeAsync(20));
    act(() => result.current(5600));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(list.loadMore).toHaveBeenCalledTimes(2);
  });

  it('reads a virtual list through its handle', async () => {
    const loadMore = vi.fn(async () => {});
    const handle = { scrollOffset: 0, scrollRect: { height: 300 }, getTotalSize: () => 2000 };
    const { result } = renderHook(() => useAutoPaginate({ targetRef: { current: handle }, itemCount: 50, hasMore: true, loading: false, loadMore }));
    act(() => result.current());
    expect(loadMore).not.toHaveBeenCalled();
    act(() => result.current(1300));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(loadMore).toHaveBeenCalledTimes(1);
  });
});
