import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A vertical edge dragged with the mouse: while dragging, the page shows the resize cursor,
 * text is not selected, and `onMove` gets the pointer's x at most once per animation frame.
 */
export function useColumnDrag(onMove: (clientX: number) => void): { dragging: boolean; start: () => void } {
  const [dragging, setDragging] = useState(false);
  const latest = useRef(onMove);
  latest.current = onMove;

  useEffect(() => {
    if (!dragging) return;
    const body = document.body.style;
    const previous = { cursor: body.cursor, userSelect: body.userSelect };
    body.cursor = 'col-resize';
    body.userSelect = 'none';
    let lastX = 0;
    let frame: number | null = null;
    const move = (e: MouseEvent) => {
      lastX = e.clientX;
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        latest.current(lastX);
      });
    };
    const up = () => setDragging(false);
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
    return () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      if (frame !== null) cancelAnimationFrame(frame);
      body.cursor = previous.cursor;
      body.userSelect = previous.userSelect;
    };
  }, [dragging]);

  return { dragging, start: useCallback(() => setDragging(true), []) };
}
