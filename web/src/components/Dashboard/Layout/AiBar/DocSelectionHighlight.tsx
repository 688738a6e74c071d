import { createPortal } from 'react-dom';
import { useRangeRects } from './use-range-rects';

/** Stands in for the browser's highlight once the focus moved into the bar, above the page and any dialog. */
export function DocSelectionHighlight({ range, active }: { range?: Range; active: boolean }) {
  const rects = useRangeRects(range, active);
  if (!rects.length) return null;
  return createPortal(
    <div data-testid="doc-selection-highlight" aria-hidden className="pointer-events-none fixed inset-0 z-[80]">
      {rects.map((r, i) => (
        <div key={i} className="absolute bg-blue/25" style={{ left: r.left, top: r.top, width: r.width, height: r.height }} />
      ))}
    </div>,
    document.body,
  );
}
