import { Fragment, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';

/** A side-panel row's height (a NavRow's least height). */
export const NAV_ROW_PX = 32;
/** Rows drawn beyond the visible ones, in pixels. */
const OVERSCAN_PX = 400;

/** The nearest ancestor that scrolls vertically. */
function scrollParent(el: HTMLElement | null): HTMLElement | null {
  for (let at = el?.parentElement; at; at = at.parentElement) {
    const { overflowY } = getComputedStyle(at);
    if (overflowY === 'auto' || overflowY === 'scroll') return at;
  }
  return null;
}

/** Where `el` starts within the content that `scroller` scrolls. */
const offsetIn = (el: HTMLElement, scroller: HTMLElement) => el.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;

/**
 * Rows of one height inside a panel that scrolls as a whole (the side panel's tree): only those near the viewport are
 * in the page, the others are room kept above and below them, so a folder of thousands of files stays light.
 */
export function WindowedRows<T>({ items, keyOf, renderRow }: { items: readonly T[]; keyOf: (item: T) => string; renderRow: (item: T) => ReactNode }) {
  const list = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [margin, setMargin] = useState(0);
  useLayoutEffect(() => setScroller(scrollParent(list.current)), []);
  // The rows start where the tree above them ends, which moves as folders and spaces above open and close: any such
  // change resizes one of the boxes between the rows and the scroller.
  useLayoutEffect(() => {
    const el = list.current;
    if (!el || !scroller) return;
    const measure = () => setMargin(Math.round(offsetIn(el, scroller)));
    measure();
    const observer = new ResizeObserver(measure);
    for (let at = el.parentElement; at && at !== scroller; at = at.parentElement) observer.observe(at);
    return () => observer.disconnect();
  }, [scroller]);
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller,
    estimateSize: () => NAV_ROW_PX,
    overscan: Math.ceil(OVERSCAN_PX / NAV_ROW_PX),
    scrollMargin: margin,
    // The panel may already be scrolled: starting from 0 would scroll it back to the top.
    initialOffset: () => scroller?.scrollTop ?? 0,
  });
  const rows = virtualizer.getVirtualItems();
  const first = rows.length ? rows[0].index : 0;
  const last = rows.length ? rows[rows.length - 1].index : -1;
  return (
    <div ref={list} data-testid="nav-rows" style={{ paddingTop: first * NAV_ROW_PX, paddingBottom: (items.length - 1 - last) * NAV_ROW_PX }}>
      {rows.map((row) => (
        <Fragment key={keyOf(items[row.index])}>{renderRow(items[row.index])}</Fragment>
      ))}
    </div>
  );
}
