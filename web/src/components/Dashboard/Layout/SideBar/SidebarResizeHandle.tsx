import { useEffect, useRef, type RefObject } from 'react';
import { useColumnDrag } from '../../../../hooks/use-column-drag';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** The pinned panel's right edge: dragging sets its width, at most once per animation frame. */
export function SidebarResizeHandle({ panelRef, onResizing }: { panelRef: RefObject<HTMLElement | null>; onResizing?: (on: boolean) => void }) {
  const setSidebarWidth = useDashboardStore((s) => s.setSidebarWidth);
  const left = useRef(0);
  const { dragging, start } = useColumnDrag((x) => setSidebarWidth(x - left.current));

  useEffect(() => onResizing?.(dragging), [dragging, onResizing]);

  return (
    <div
      data-testid="sidebar-resize-handle"
      role="separator"
      aria-orientation="vertical"
      className="group absolute top-0 right-0 bottom-0 z-10 w-[5px] cursor-col-resize"
      onMouseDown={(e) => {
        e.preventDefault();
        left.current = panelRef.current?.getBoundingClientRect().left ?? 0;
        start();
      }}
    >
      <div className={`absolute top-0 right-0 bottom-0 w-px transition-colors group-hover:bg-blue ${dragging ? 'bg-blue' : 'bg-transparent'}`} />
    </div>
  );
}
