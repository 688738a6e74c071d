import { useEffect, useState, type DependencyList, type RefObject } from 'react';

export interface AnchorRect {
  offsetLeft: number;
  width: number;
}

/** The last anchor in the page wins: a dialog's column is added after the page's. */
const findAnchor = () => {
  const all = document.querySelectorAll<HTMLElement>('[data-ai-bar-anchor]');
  return all.length ? all[all.length - 1] : null;
};

/** The content box of the column the bar is about, relative to the bar's container; none without an anchor. */
export function useAiBarAnchorRect(container: RefObject<HTMLElement | null>, deps: DependencyList): AnchorRect | undefined {
  const [rect, setRect] = useState<AnchorRect>();

  useEffect(() => {
    const box = container.current;
    if (!box) return;
    let anchor: HTMLElement | null = null;
    let cleanup = () => {};
    const measure = () => {
      anchor = findAnchor();
      if (!anchor) return setRect(undefined);
      const a = anchor.getBoundingClientRect();
      const c = box.getBoundingClientRect();
      const style = getComputedStyle(anchor);
      const padLeft = parseFloat(style.paddingLeft) || 0;
      const padRight = parseFloat(style.paddingRight) || 0;
      const next = { offsetLeft: Math.round(a.left + padLeft - c.left), width: Math.round(a.width - padLeft - padRight) };
      setRect((prev) => (prev && prev.offsetLeft === next.offsetLeft && prev.width === next.width ? prev : next));
    };
    const frame = requestAnimationFrame(() => {
      measure();
      if (typeof ResizeObserver === 'undefined') return;
      const observer = new ResizeObserver(measure);
      for (const el of [anchor, anchor?.parentElement, box]) if (el) observer.observe(el);
      cleanup = () => observer.disconnect();
    });
    window.addEventListener('resize', measure);
    return () => {
      cancelAnimationFrame(frame);
      cleanup();
      window.removeEventListener('resize', measure);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);

  return rect;
}
