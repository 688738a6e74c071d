import { useLayoutEffect, useRef, useState } from 'react';

/**
 * How many chips, from the first, fit whole on one line: an off-screen row holds every chip at its natural width
 * and the visible row's width decides. Recomputed when the row resizes and when the chips change.
 */
export function useFittingChipCount(count: number, contentKey: string, gap = 6) {
  const rowRef = useRef<HTMLDivElement>(null);
  const measureRef = useRef<HTMLDivElement>(null);
  const [fit, setFit] = useState(count);

  useLayoutEffect(() => {
    const row = rowRef.current;
    const measure = measureRef.current;
    if (!row || !measure) return;
    const compute = () => {
      const available = row.clientWidth + 0.5;
      const widths = [...measure.children].map((c) => (c as HTMLElement).getBoundingClientRect().width);
      let used = 0;
      let n = 0;
      for (const w of widths) {
        const next = used + (n ? gap : 0) + w;
        if (next > available) break;
        used = next;
        n++;
      }
      setFit(n);
    };
    compute();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(compute);
    observer.observe(row);
    return () => observer.disconnect();
  }, [count, contentKey, gap]);

  return { fit, rowRef, measureRef };
}
