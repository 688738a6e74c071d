import { useLayoutEffect, useRef, useState } from 'react';

const CARD = 240;
const GAP = 12;
const PADDING = 32;

export const gridColumns = (width: number) => Math.max(1, Math.floor((width - PADDING + GAP) / (CARD + GAP)));

/** Column count of a card grid, measured before paint and on every resize of its element. */
export function useGridColumns(enabled = true) {
  const ref = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(3);

  useLayoutEffect(() => {
    const el = ref.current;
    if (!enabled || !el) return;
    const update = () => setColumns((prev) => {
      const next = gridColumns(el.getBoundingClientRect().width);
      return next === prev ? prev : next;
    });
    update();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(update);
    observer.observe(el);
    return () => observer.disconnect();
  }, [enabled]);

  return { ref, columns };
}
