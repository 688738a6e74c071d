import type { BlockNoteEditor } from '@blocknote/core';
import { useEditorChange, useEditorSelectionChange } from '@blocknote/react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { isDrag, isIosSafari, menuBottomEdge, menuLeft, MENU_WIDTH_PX } from './mobile-toolbar-geometry';

// The keyboard animates: the menu follows it for a while after opening.
const SETTLE_MS = [50, 150, 300, 500, 800];

/**
 * A phone toolbar menu: a button, and a menu at the top level of the page that stands just above the toolbar.
 * It never takes the editor's focus, so the keyboard stays open while it is used.
 */
export function MobileMenu({ testId, label, button, children }: { testId: string; label: string; button: ReactNode; children: (close: () => void) => ReactNode }) {
  const [open, setOpen] = useState(false);
  const [place, setPlace] = useState({ left: 8, bottom: 8 });
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const scrolled = useRef(false);
  const touchY = useRef(0);

  const close = useCallback(() => {
    setOpen(false);
    buttonRef.current?.blur();
  }, []);

  const measure = useCallback(() => {
    const button = buttonRef.current;
    if (!button) return;
    const toolbar = button.closest('[data-mobile-toolbar]');
    const toolbarTop = toolbar ? toolbar.getBoundingClientRect().top : window.innerHeight;
    setPlace({ left: menuLeft(button.getBoundingClientRect().left, window.innerWidth), bottom: menuBottomEdge(toolbarTop) });
  }, []);

  useLayoutEffect(() => {
    if (open) measure();
  }, [open, measure]);

  useEffect(() => {
    if (!open) return;
    const timers = SETTLE_MS.map((ms) => window.setTimeout(measure, ms));
    const vv = window.visualViewport;
    vv?.addEventListener('resize', measure);
    vv?.addEventListener('scroll', measure);
    window.addEventListener('resize', measure);
    const toolbar = buttonRef.current?.closest('[data-mobile-toolbar]');
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    if (toolbar) observer?.observe(toolbar);
    const outside = (e: PointerEvent) => {
      const target = e.target as Node;
      if (menuRef.current?.contains(target) || buttonRef.current?.contains(target)) return;
      close();
    };
    document.addEventListener('pointerdown', outside, true);
    return () => {
      timers.forEach(clearTimeout);
      vv?.removeEventListener('resize', measure);
      vv?.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
      observer?.disconnect();
      document.removeEventListener('pointerdown', outside, true);
    };
  }, [open, measure, close]);

  // iOS moves focus on the button's own presses unless they are stopped natively.
  useEffect(() => {
    const button = buttonRef.current;
    if (!button || !isIosSafari()) return;
    const stop = (e: Event) => e.preventDefault();
    button.addEventListener('mousedown', stop, { passive: false });
    button.addEventListener('pointerdown', stop, { passive: false });
    return () => {
      button.removeEventListener('mousedown', stop);
      button.removeEventListener('pointerdown', stop);
    };
  }, []);

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        data-testid={testId}
        aria-label={label}
        aria-expanded={open}
        className="flex shrink-0 items-center gap-1 rounded-md px-2 py-1 text-sm hover:bg-primary-hover"
        onMouseDown={(e) => e.preventDefault()}
        onClick={() => (open ? close() : setOpen(true))}
      >
        {button}
      </button>
      {open &&
        createPortal(
          <div
            ref={menuRef}
            data-testid={`${testId}-menu`}
            data-editor-popover=""
            role="menu"
            className="fixed z-[1000] overflow-hidden border border-primaryBorder bg-app text-primaryText shadow-lg"
            style={{ left: place.left, top: place.bottom, width: MENU_WIDTH_PX, borderRadius: 10, transform: 'translateY(-100%)' }}
            onMouseDown={(e) => e.preventDefault()}
          >
            <div
              className="max-h-[330px] overflow-y-auto p-1"
              onTouchStart={(e) => {
                scrolled.current = false;
                touchY.current = e.touches[0]?.clientY ?? 0;
              }}
              onTouchMove={(e) => {
                if (isDrag((e.touches[0]?.clientY ?? 0) - touchY.current)) scrolled.current = true;
              }}
              onClickCapture={(e) => {
                // The click a scrolling finger leaves behind is not a choice.
                if (!scrolled.current) return;
                scrolled.current = false;
                e.stopPropagation();
                e.preventDefault();
              }}
            >
              {children(close)}
            </div>
          </div>,
          document.body,
        )}
    </>
  );
}

/** One row of a phone menu. */
export function MobileMenuItem({ testId, selected, onPick, children }: { testId?: string; selected?: boolean; onPick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      role="menuitem"
      data-testid={testId}
      aria-checked={selected}
      className={`flex w-full items-center gap-2 rounded-md px-2 py-2 text-left text-sm hover:bg-primary-hover ${selected ? 'bg-primary-hover' : ''}`}
      onClick={onPick}
    >
      {children}
    </button>
  );
}

/** Calls back on every change of the body or of the selection. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export function useContentOrSelectionChange(callback: () => void, editor: BlockNoteEditor<any, any, any>) {
  useEditorChange(callback, editor);
  useEditorSelectionChange(callback, editor);
}
