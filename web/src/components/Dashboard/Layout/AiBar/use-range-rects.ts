import { useEffect, useState } from 'react';

/** The line boxes of a range, re-measured on every scroll (of any element) and resize. */
export function useRangeRects(range: Range | undefined, active: boolean): DOMRect[] {
  const [rects, setRects] = useState<DOMRect[]>([]);
  useEffect(() => {
    if (!range || !active) {
      setRects([]);
      return;
    }
    const measure = () => setRects([...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0));
    measure();
    window.addEventListener('scroll', measure, true);
    window.addEventListener('resize', measure);
    return () => {
      window.removeEventListener('scroll', measure, true);
      window.removeEventListener('resize', measure);
    };
  }, [range, active]);
  return rects;
}
