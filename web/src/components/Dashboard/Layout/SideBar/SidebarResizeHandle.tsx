import { useEffect, useRef, useState, type RefObject } from 'react';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** The pinned panel's right edge: dragging sets its width, at most once per animation frame. */
export function SidebarResizeHandle({ panelRef, onResizing }: { panelRef: RefObject<HTMLElement | null>; onResizing?: (on: boolean) => void }) {
  const setSidebarWidth = useDashboardStore((s) => s.setSidebarWidth);
  const [dragging, setDragging] = useState(false);
  const left = useRef(0);
  const lastX = useRef(0);
  const frame = useRef<number | null>(null);

  useEffect(() => {
    if (!dragging) return;
    const body = document.body.style;
    const previous = { cursor: body.cursor, userSelect: body.userSelect };
    body.cursor = 'col-resize';
    body.userSelect = 'none';
    const onMove = (e: MouseEvent) => {
      lastX.current = e.clientX;
      if (frame.current !== null) return;
      frame.current = requestAnimationFrame(() => {
        frame.current = null;
        setSidebarWidth(lastX.current - left.current);
      });
    };
    const onUp = () => setDragging(false);
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
    return () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = null;
      body.cursor = previous.cursor;
      body.userSelect = previous.userSelect;
    };
  }, [dragging, setSidebarWidth]);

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
        setDragging(true);
      }}
    >
      <div className={`absolute top-0 right-0 bottom-0 w-px transition-colors group-hover:bg-blue ${dragging ? 'bg-blue' : 'bg-transparent'}`} />
    </div>
  );
}
