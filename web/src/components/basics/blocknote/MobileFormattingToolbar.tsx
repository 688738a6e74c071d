import { useEffect, useRef, useState, type ReactNode } from 'react';
import { edgeMasks, isDrag, isIosSafari } from './utils/mobile-toolbar-geometry';

const PRESSABLE = 'button, [role="button"], input, select';

const pressableIn = (strip: HTMLElement, target: EventTarget | null): HTMLElement | null => {
  const hit = target instanceof Element ? (target.closest(PRESSABLE) as HTMLElement | null) : null;
  return hit && strip.contains(hit) ? hit : null;
};

/** Replays a tap on a button as the mouse would do it, since the touch's own events were stopped. */
function replayTap(button: HTMLElement) {
  const init = { bubbles: true, cancelable: true, view: window };
  button.dispatchEvent(new PointerEvent('pointerdown', init));
  button.dispatchEvent(new MouseEvent('mousedown', init));
  button.dispatchEvent(new PointerEvent('pointerup', init));
  button.dispatchEvent(new MouseEvent('mouseup', init));
  button.click();
}

/**
 * The phone toolbar's strip: scrolls sideways under a finger or a dragged mouse while the editor keeps its focus,
 * its selection and so the on-screen keyboard.
 */
export function MobileFormattingToolbar({ children }: { children: ReactNode }) {
  const strip = useRef<HTMLDivElement>(null);
  const [masks, setMasks] = useState({ left: false, right: false });

  useEffect(() => {
    const el = strip.current;
    if (!el) return;
    const measure = () => setMasks(edgeMasks(el.scrollLeft, el.scrollWidth, el.clientWidth));
    const frame = requestAnimationFrame(measure);
    const timers = [100, 300].map((ms) => window.setTimeout(measure, ms));
    el.addEventListener('scroll', measure);
    window.addEventListener('resize', measure);
    const observer = typeof MutationObserver === 'undefined' ? null : new MutationObserver(measure);
    observer?.observe(el, { childList: true, subtree: true, attributes: true });
    return () => {
      cancelAnimationFrame(frame);
      timers.forEach(clearTimeout);
      el.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
      observer?.disconnect();
    };
  }, []);

  // Touch: drags scroll at twice the finger's travel; taps reach the buttons without the engine's own tap handling.
  useEffect(() => {
    const el = strip.current;
    if (!el) return;
    const ios = isIosSafari();
    let startX = 0;
    let startScroll = 0;
    let dragging = false;
    let saved: Range | null = null;

    const restore = () => {
      const selection = document.getSelection();
      if (!saved || !selection || selection.rangeCount > 0) return;
      selection.addRange(saved);
    };
    const onSelectionChange = () => {
      if (saved && document.getSelection()?.rangeCount === 0) restore();
    };

    const onStart = (e: TouchEvent) => {
      startX = e.touches[0]?.clientX ?? 0;
      startScroll = el.scrollLeft;
      dragging = false;
      if (ios) return;
      // Stopped natively so the engine's tap handling cannot clear the editor's selection.
      e.preventDefault();
      const selection = document.getSelection();
      saved = selection && selection.rangeCount > 0 ? selection.getRangeAt(0).cloneRange() : null;
      document.addEventListener('selectionchange', onSelectionChange);
    };
    const onMove = (e: TouchEvent) => {
      const travel = (e.touches[0]?.clientX ?? 0) - startX;
      if (!dragging && !isDrag(travel)) return;
      dragging = true;
      el.scrollLeft = startScroll - travel * 2;
    };
    const onEnd = (e: TouchEvent) => {
      const button = pressableIn(el, e.target);
      if (ios) {
        // A tap on a button only clicks it; gaps and the end of a small drag would take the focus.
        e.preventDefault();
        if (!dragging && button) button.click();
        return;
      }
      document.removeEventListener('selectionchange', onSelectionChange);
      if (!dragging && button) replayTap(button);
      restore();
      saved = null;
    };

    el.addEventListener('touchstart', onStart, { passive: false });
    el.addEventListener('touchmove', onMove, { passive: true });
    el.addEventListener('touchend', onEnd, { passive: false });
    return () => {
      el.removeEventListener('touchstart', onStart);
      el.removeEventListener('touchmove', onMove);
      el.removeEventListener('touchend', onEnd);
      document.removeEventListener('selectionchange', onSelectionChange);
    };
  }, []);

  // Mouse: a drag scrolls at twice the pointer's travel.
  const drag = useRef<{ x: number; scroll: number } | null>(null);
  useEffect(() => {
    const move = (e: MouseEvent) => {
      if (!drag.current || !strip.current) return;
      strip.current.scrollLeft = drag.current.scroll - (e.clientX - drag.current.x) * 2;
    };
    const up = () => (drag.current = null);
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
    return () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
    };
  }, []);

  return (
    <div className="relative w-full" data-testid="mobile-toolbar-strip">
      <div
        ref={strip}
        className="flex w-full items-center gap-1 overflow-x-auto px-2 py-1 [scrollbar-width:none]"
        onMouseDown={(e) => {
          if (strip.current && pressableIn(strip.current, e.target)) e.preventDefault();
          drag.current = { x: e.clientX, scroll: strip.current?.scrollLeft ?? 0 };
        }}
      >
        {children}
      </div>
      {masks.left && <div data-testid="mobile-toolbar-mask-left" className="pointer-events-none absolute inset-y-0 left-0 w-6 bg-gradient-to-r from-app to-transparent" />}
      {masks.right && <div data-testid="mobile-toolbar-mask-right" className="pointer-events-none absolute inset-y-0 right-0 w-6 bg-gradient-to-l from-app to-transparent" />}
    </div>
  );
}

export default MobileFormattingToolbar;
