import { useCallback, useEffect, useRef, useState } from 'react';

export interface EditTextStyling {
  outline?: string;
  borderRadius?: string;
  padding?: string;
}

const DEFAULT_STYLING: Required<EditTextStyling> = { outline: '1px solid #0fc8ef', borderRadius: '4px', padding: '2px 4px' };
/** A blur or outside press this soon after starting is the click that started editing, not a save. */
export const EDIT_GRACE_MS = 120;
const MAX_FOCUS_TRIES = 5;

const ARROWS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);

function readingLook(el: HTMLElement) {
  el.contentEditable = 'false';
  el.removeAttribute('tabindex');
  Object.assign(el.style, {
    outline: 'none',
    padding: '0',
    cursor: 'default',
    borderRadius: '0',
    overflow: 'hidden',
    display: '-webkit-box',
    webkitLineClamp: '1',
    webkitBoxOrient: 'vertical',
  });
}

/** Renames a row's text in place: Enter saves, Shift+Enter breaks the line, Escape cancels. */
export function useEditText({ id, onSave, initialStyling }: { id?: string; onSave: (text: string) => void; initialStyling?: EditTextStyling }) {
  const textRef = useRef<HTMLElement | null>(null);
  const [isEditing, setIsEditing] = useState(false);
  const session = useRef<{ el: HTMLElement; started: number; focused: boolean; stop: () => void } | null>(null);
  const onSaveRef = useRef(onSave);
  onSaveRef.current = onSave;

  const finish = useCallback((save: boolean) => {
    const s = session.current;
    if (!s) return;
    session.current = null;
    s.stop();
    const text = (s.el.innerText ?? s.el.textContent ?? '').replace(/[\r\n]+$/, '');
    readingLook(s.el);
    setIsEditing(false);
    if (save) onSaveRef.current(text);
  }, []);

  const saveChanges = useCallback(() => finish(true), [finish]);

  const enableTextEditing = useCallback(() => {
    const el = (id ? document.getElementById(id) : null) ?? textRef.current;
    if (!el || session.current) return;
    const style = { ...DEFAULT_STYLING, ...initialStyling };
    const state = { el, started: Date.now(), focused: false, stop: () => {} };
    const settled = () => state.focused && Date.now() - state.started >= EDIT_GRACE_MS;

    el.tabIndex = 0;
    el.contentEditable = 'true';
    Object.assign(el.style, {
      outline: style.outline,
      borderRadius: style.borderRadius,
      padding: style.padding,
      cursor: 'text',
      overflow: 'visible',
      display: '',
      webkitLineClamp: 'unset',
    });

    const stop = (e: Event) => e.stopPropagation();
    const onFocus = (e: Event) => {
      e.stopPropagation();
      state.focused = true;
    };
    const onBlur = () => {
      if (settled()) finish(true);
    };
    const onKeyDown = (e: KeyboardEvent) => {
      if (ARROWS.has(e.key)) e.stopPropagation();
      if (e.isComposing) return;
      if (e.key === 'Enter' && !e.shiftKey) {
        e.preventDefault();
        e.stopPropagation();
        finish(true);
      } else if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        finish(false);
      }
    };
    // Anywhere in the page while editing.
    const onDocMouseDown = (e: MouseEvent) => {
      if (e.target instanceof Node && el.contains(e.target)) return;
      if (settled()) finish(true);
    };
    const onDocKeyDown = (e: KeyboardEvent) => {
      if (e.isComposing) return;
      if (e.key === 'Enter' && !e.shiftKey) finish(true);
      else if (e.key === 'Escape') finish(false);
    };

    el.addEventListener('mousedown', stop, true);
    el.addEventListener('click', stop, true);
    el.addEventListener('focus', onFocus, true);
    el.addEventListener('blur', onBlur, true);
    el.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('mousedown', onDocMouseDown, true);
    document.addEventListener('keydown', onDocKeyDown);
    const timers: ReturnType<typeof setTimeout>[] = [];
    state.stop = () => {
      el.removeEventListener('mousedown', stop, true);
      el.removeEventListener('click', stop, true);
      el.removeEventListener('focus', onFocus, true);
      el.removeEventListener('blur', onBlur, true);
      el.removeEventListener('keydown', onKeyDown, true);
      document.removeEventListener('mousedown', onDocMouseDown, true);
      document.removeEventListener('keydown', onDocKeyDown);
      timers.forEach(clearTimeout);
    };
    session.current = state;
    setIsEditing(true);

    // Focus and select everything; the element may not be ready at once.
    const attempt = (tries: number) => {
      if (session.current !== state || tries >= MAX_FOCUS_TRIES) return;
      if (!el.isConnected || el.contentEditable !== 'true') return;
      el.focus();
      requestAnimationFrame(() => {
        if (session.current !== state) return;
        if (document.activeElement === el) {
          const selection = window.getSelection();
          if (selection) {
            const range = document.createRange();
            range.selectNodeContents(el);
            selection.removeAllRanges();
            selection.addRange(range);
          } else document.execCommand?.('selectAll');
        } else timers.push(setTimeout(() => attempt(tries + 1), 10));
      });
    };
    attempt(0);
    timers.push(setTimeout(() => attempt(0), 0));
    timers.push(setTimeout(() => attempt(0), 10));
  }, [id, initialStyling, finish]);

  // Item menus build their entries only while open, so the menu that started a rename closes before the name is
  // typed: the session lives on while its element does, and ends with it.
  useEffect(
    () => () => {
      const s = session.current;
      if (s && !s.el.isConnected) {
        session.current = null;
        s.stop();
      }
    },
    [],
  );

  return { isEditing, textRef, enableTextEditing, saveChanges };
}
