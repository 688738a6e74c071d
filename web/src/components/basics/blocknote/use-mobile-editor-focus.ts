import { useEffect, useRef, useState } from 'react';
import { keyboardOffset } from './utils/mobile-toolbar-geometry';

// The editor's own floating parts: focus moving into them is not the editor losing it.
const POPOVERS = '.bn-suggestion-menu, [data-editor-popover], .mantine-Popover-dropdown, .mantine-Menu-dropdown';
const TOOLBARS = '[data-mobile-toolbar], .bn-side-menu';

interface FocusEditor {
  domElement?: HTMLElement;
  focus: () => void;
}

const isElement = (n: EventTarget | null): n is Element => n instanceof Element;

/**
 * Phones close the keyboard as soon as the editable surface loses focus, so the editor holds on to it while the
 * toolbar, its menus and the side menu are used. Tells whether the editor has focus; `onClose` runs on a real blur.
 */
export function useMobileEditorFocus(editor: FocusEditor, enabled: boolean, onClose: () => void) {
  const [isFocused, setFocused] = useState(false);
  const ignoreNextBlur = useRef(false);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    if (!enabled) return;
    const surface = () => editor.domElement;
    const inEditor = (n: EventTarget | null) => n instanceof Node && !!surface()?.contains(n);
    const inContainer = (n: Element) => !!surface()?.closest('.bn-container')?.contains(n);
    const popoverOpen = () => !!document.querySelector(POPOVERS);

    const onFocusIn = (e: FocusEvent) => {
      if (inEditor(e.target)) return setFocused(true);
      // Focus wandering into the side menu's dropdown goes back to the text, without scrolling.
      if (isElement(e.target) && e.target.closest('.mantine-Menu-dropdown')) surface()?.focus({ preventScroll: true });
    };
    const onFocusOut = (e: FocusEvent) => {
      if (!inEditor(e.target)) return;
      if (ignoreNextBlur.current) {
        ignoreNextBlur.current = false;
        return;
      }
      const next = e.relatedTarget;
      if (isElement(next) && (inContainer(next) || next.closest(POPOVERS))) return;
      if (popoverOpen()) return;
      close.current();
      setFocused(false);
    };
    const onPointerDown = (e: PointerEvent) => {
      // Pressing the side menu would take the focus, and the keyboard with it.
      if (isElement(e.target) && e.target.closest('.bn-side-menu')) e.preventDefault();
    };
    const onMouseDown = (e: MouseEvent) => {
      const t = e.target;
      if (!isElement(t) || !popoverOpen() || t.closest(POPOVERS) || t.closest(TOOLBARS) || inEditor(t)) return;
      editor.focus();
    };
    const onContextMenu = (e: MouseEvent) => {
      if (inEditor(e.target)) e.preventDefault();
    };

    document.addEventListener('focusin', onFocusIn, true);
    document.addEventListener('focusout', onFocusOut, true);
    document.addEventListener('pointerdown', onPointerDown, true);
    document.addEventListener('mousedown', onMouseDown, true);
    document.addEventListener('contextmenu', onContextMenu, true);
    return () => {
      document.removeEventListener('focusin', onFocusIn, true);
      document.removeEventListener('focusout', onFocusOut, true);
      document.removeEventListener('pointerdown', onPointerDown, true);
      document.removeEventListener('mousedown', onMouseDown, true);
      document.removeEventListener('contextmenu', onContextMenu, true);
    };
  }, [editor, enabled]);

  /** A press on the toolbar: the blur it may cause is not the editor losing focus. */
  const holdFocus = () => {
    ignoreNextBlur.current = true;
  };
  return { isFocused, holdFocus };
}

/** The height the on-screen keyboard hides, followed as the visual viewport moves. */
export function useKeyboardOffset(enabled: boolean): number {
  const [offset, setOffset] = useState(0);
  useEffect(() => {
    const vv = window.visualViewport;
    if (!enabled || !vv) return;
    const measure = () => setOffset(keyboardOffset(window.innerHeight, vv));
    measure();
    vv.addEventListener('resize', measure);
    vv.addEventListener('scroll', measure);
    return () => {
      vv.removeEventListener('resize', measure);
      vv.removeEventListener('scroll', measure);
    };
  }, [enabled]);
  return offset;
}
