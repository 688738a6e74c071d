import { useEffect, useState } from 'react';

export interface DocSelection {
  selectedText: string;
  selectionRange?: Range;
  /** The browser still draws the selection (it stops once the focus moves into the bar). */
  isPainted: boolean;
  /** Increases with each fresh selection, even of the same text. */
  selectionVersion: number;
}

const EMPTY: DocSelection = { selectedText: '', selectionRange: undefined, isPainted: false, selectionVersion: 0 };

const inEditor = (node: Node | null) => !!(node instanceof Element ? node : node?.parentElement)?.closest('.bn-editor');

/**
 * The text selected in a block editor (a document or a task description), kept while the focus moves to the bar
 * and the browser stops drawing it.
 */
export function useDocSelection({ enabled }: { enabled: boolean }): DocSelection {
  const [state, setState] = useState<DocSelection>(EMPTY);

  useEffect(() => {
    if (!enabled) {
      setState((s) => (s.selectedText || s.selectionRange ? { ...EMPTY, selectionVersion: s.selectionVersion } : s));
      return;
    }
    const onChange = () => {
      const selection = document.getSelection();
      if (!selection || selection.rangeCount === 0) {
        setState((s) => ({ ...EMPTY, selectionVersion: s.selectionVersion }));
        return;
      }
      if (!inEditor(selection.anchorNode)) {
        setState((s) => (s.isPainted ? { ...s, isPainted: false } : s));
        return;
      }
      const text = selection.isCollapsed ? '' : selection.toString().trim();
      if (!text) {
        setState((s) => ({ ...EMPTY, selectionVersion: s.selectionVersion }));
        return;
      }
      const range = selection.getRangeAt(0).cloneRange();
      setState((s) => ({ selectedText: text, selectionRange: range, isPainted: true, selectionVersion: s.selectionVersion + 1 }));
    };
    document.addEventListener('selectionchange', onChange);
    return () => document.removeEventListener('selectionchange', onChange);
  }, [enabled]);

  return state;
}
