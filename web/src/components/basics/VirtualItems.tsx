import { useMemo, useRef, type ReactNode } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useAutoPaginate } from '../../hooks/use-auto-paginate';
import { useGridColumns } from '../../hooks/use-grid-columns';
import { cn } from '../../vestrel';

/** Drawn beyond the viewport, above and below. */
export const OVERSCAN_PX = 600;
export const LIST_ROW_PX = 44;
/** A card row: the 140 px cover, the name and its line, and the 12 px gap. */
export const GRID_ROW_PX = 212;
const GRID_GAP = 12;

/** Placeholder cards while a further page loads: the rest of the last row and one more row. */
export function placeholderFill(count: number, columns: number): number {
  const rest = count % columns;
  return rest === 0 ? columns : columns - rest + columns;
}

export type Slot<T> = { item: T } | { placeholder: number };

/**
 * A long list of items as rows or as a card grid, drawn only near the viewport, loading further pages as the end
 * comes near.
 */
export function VirtualItems<T>({
  items,
  grid,
  hasMore,
  loading,
  loadMore,
  header,
  renderItem,
  renderPlaceholder,
  keyOf,
  className,
  testId,
}: {
  items: T[];
  grid: boolean;
  hasMore: boolean;
  loading: boolean;
  loadMore: () => Promise<unknown> | unknown;
  header?: ReactNode;
  renderItem: (item: T) => ReactNode;
  renderPlaceholder: (n: number) => ReactNode;
  keyOf: (item: T) => string;
  className?: string;
  testId?: string;
}) {
  const scroller = useRef<HTMLDivElement>(null);
  const { ref: measureRef, columns: measured } = useGridColumns(grid);
  const columns = grid ? measured : 1;

  const rows = useMemo(() => {
    const slots: Slot<T>[] = items.map((item) => ({ item }));
    if (grid && hasMore) for (let i = 0; i < placeholderFill(items.length, columns); i++) slots.push({ placeholder: i });
    const out: Slot<T>[][] = [];
    for (let i = 0; i < slots.length; i += columns) out.push(slots.slice(i, i + columns));
    return out;
  }, [columns, grid, hasMore, items]);

  // Scrolling re-renders only this list: items already drawn keep their elements, so React leaves them alone.
  const drawn = useMemo(() => new Map<T, ReactNode>(), [renderItem, items]);
  const draw = (item: T) => {
    if (!drawn.has(item)) drawn.set(item, renderItem(item));
    return drawn.get(item);
  };
  const rowPx = grid ? GRID_ROW_PX : LIST_ROW_PX;
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => rowPx,
    overscan: Math.ceil(OVERSCAN_PX / rowPx),
    paddingStart: grid ? 16 : 0,
  });
  const listRef = useRef(virtualizer);
  listRef.current = virtualizer;
  const onScroll = useAutoPaginate({ targetRef: listRef, itemCount: items.length, hasMore, loading, loadMore });

  return (
    <div ref={scroller} data-testid={testId} className={cn('h-full overflow-y-auto', className)} onScroll={() => onScroll()}>
      {header}
      <div ref={measureRef} className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <div
            key={row.key}
            data-index={row.index}
            className="absolute left-0 top-0 w-full"
            style={{ transform: `translateY(${row.start}px)`, height: rowPx, ...(grid ? { padding: `0 16px ${GRID_GAP}px` } : {}) }}
          >
            {grid ? (
              <div className="grid h-full" style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`, gap: GRID_GAP }}>
                {rows[row.index].map((slot) => ('item' in slot ? <div key={keyOf(slot.item)} className="min-w-0">{draw(slot.item)}</div> : <div key={`p${slot.placeholder}`}>{renderPlaceholder(slot.placeholder)}</div>))}
              </div>
            ) : (
              rows[row.index].map((slot) => ('item' in slot ? <div key={keyOf(slot.item)}>{draw(slot.item)}</div> : null))
            )}
          </div>
        ))}
      </div>
    </div>
  );
}
