import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FETCH_MORE_DELAY_MS, PAGE_WAIT_MS, useChatScroll } from './use-chat-scroll';

const ROW = 40;
const VIEW = 400;
const ids = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => ({ id: `r${from + i}` }));

/** jsdom lays nothing out: rows stack in the scrolled list (ROW px high unless they say), whose view is VIEW px high. */
function layout() {
  const rect = Object.getOwnPropertyDescriptor(Element.prototype, 'getBoundingClientRect')!;
  const box = (top: number, height: number) => ({ top, bottom: top + height, height, left: 0, right: 0, width: 0, x: 0, y: top, toJSON: () => ({}) });
  Element.prototype.getBoundingClientRect = function (this: Element) {
    const list = this.closest<HTMLElement>('[data-testid="list"]');
    if (!list) return box(0, 0) as DOMRect;
    if (this === list) return box(0, VIEW) as DOMRect;
    let top = -list.scrollTop;
    for (const row of list.querySelectorAll<HTMLElement>('[id^="message-"]')) {
      if (row === this) return box(top, heightOf(row)) as DOMRect;
      top += heightOf(row);
    }
    return box(0, 0) as DOMRect;
  };
  return () => Object.defineProperty(Element.prototype, 'getBoundingClientRect', rect);
}

const heightOf = (row: HTMLElement) => Number(row.dataset.h ?? ROW);

function scrolled(el: HTMLElement) {
  let top = 0;
  const height = () => [...el.querySelectorAll<HTMLElement>('[id^="message-"]')].reduce((sum, row) => sum + heightOf(row), 0);
  Object.defineProperties(el, {
    clientHeight: { configurable: true, get: () => VIEW },
    scrollHeight: { configurable: true, get: height },
    scrollTop: {
      configurable: true,
      get: () => top,
      set: (v: number) => {
        top = Math.max(0, Math.min(v, height() - VIEW));
      },
    },
  });
}

interface Harness {
  /** Older rows reach the list this long after the fetch has answered, as a cache update reaches a watched list; null: the page brings no row. */
  rowsLag: number | null;
  onFetch?: () => void;
  /** Once the page is in, a row above the held one is measured anew; the list lays it out this much later. */
  remeasure?: { id: string; height: number; lag: number };
}

function List({ rowsLag, onFetch, remeasure }: Harness) {
  const [rows, setRows] = useState(() => ids(20, 40));
  const [heights, setHeights] = useState<Record<string, number>>({});
  const [fetching, setFetching] = useState(false);
  const fetchMore = async () => {
    onFetch?.();
    setFetching(true);
    await new Promise((done) => setTimeout(done, 100));
    setFetching(false);
    if (rowsLag !== null) setTimeout(() => setRows((held) => [...ids(0, 20), ...held]), rowsLag);
    if (remeasure) {
      setTimeout(() => {
        resizedWhileHeld();
        setTimeout(() => setHeights((h) => ({ ...h, [remeasure.id]: remeasure.height })), remeasure.lag);
      }, (rowsLag ?? 0) + 16);
    }
    return true;
  };
  const { containerRef, spacerRef, onScroll, resizedWhileHeld } = useChatScroll({
    chatId: 'c1',
    isAiChat: false,
    messages: rows,
    isFetchingMore: fetching,
    fetchMore,
    hasMore: rows.length < 40 + 20,
    revealOlder: () => false,
  });
  return (
    <div
      data-testid="list"
      onScroll={onScroll}
      ref={(el) => {
        if (el && !('scrollTop' in Object.getOwnPropertyDescriptors(el))) scrolled(el);
        containerRef.current = el;
      }}
    >
      {rows.map((r) => (
        <div key={r.id} id={`message-${r.id}`} data-testid="row" data-h={heights[r.id]} />
      ))}
      <div ref={spacerRef} />
    </div>
  );
}

const frames = async (n: number) => {
  for (let i = 0; i < n; i += 1) await act(() => vi.advanceTimersByTimeAsync(16));
};
/** The list opened at its newest rows, past the grace period after which scrolling loads. */
async function opened(list: React.ReactElement) {
  render(list);
  await frames(2);
  await act(() => vi.advanceTimersByTimeAsync(FETCH_MORE_DELAY_MS));
  const el = screen.getByTestId('list');
  expect(el.scrollTop).toBe(20 * ROW - VIEW);
  return el;
}
const topOf = (id: string) => document.getElementById(`message-${id}`)!.getBoundingClientRect().top;

describe('useChatScroll', () => {
  let restore = () => {};
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] });
    restore = layout();
  });
  afterEach(() => {
    restore();
    vi.useRealTimers();
  });

  it.each([
    ['at once', 0],
    ['a frame later', 16],
    ['several frames later', 100],
  ])('holds the row on top while an older page loads, also when its rows arrive %s', async (_, rowsLag) => {
    const list = await opened(<List rowsLag={rowsLag} />);
    // The reader nears the top: the row in view is held while the page loads and lands above it.
    list.scrollTop = 50;
    fireEvent.scroll(list);
    const before = topOf('r21');
    await frames(30);
    expect(screen.getAllByTestId('row')).toHaveLength(40);
    expect(topOf('r21')).toBe(before);
  });

  it('holds the row until a row measured meanwhile is laid out, however late', async () => {
    const list = await opened(<List rowsLag={0} remeasure={{ id: 'r20', height: ROW + 63, lag: 100 }} />);
    list.scrollTop = 50;
    fireEvent.scroll(list);
    const before = topOf('r21');
    await frames(30);
    expect(document.getElementById('message-r20')!.dataset.h).toBe(String(ROW + 63));
    expect(topOf('r21')).toBe(before);
  });

  it('lets the row go when the page brings no row, so scrolling near the top loads again', async () => {
    const onFetch = vi.fn();
    const list = await opened(<List rowsLag={null} onFetch={onFetch} />);
    list.scrollTop = 50;
    fireEvent.scroll(list);
    await frames(10);
    expect(onFetch).toHaveBeenCalledTimes(1);
    // Still held: a scroll follows the reader and loads nothing.
    list.scrollTop = 40;
    fireEvent.scroll(list);
    await frames(2);
    expect(onFetch).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(PAGE_WAIT_MS));
    await frames(3);
    list.scrollTop = 50;
    fireEvent.scroll(list);
    await frames(2);
    expect(onFetch).toHaveBeenCalledTimes(2);
  });
});
