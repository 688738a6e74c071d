import { useState, type ReactElement } from 'react';
import { EmojiPopover } from '../../Dashboard/Chat/EmojiPopover';

type Rect = { left: number; top: number; width: number; height: number };

export interface CaretEmojiEditor {
  domElement?: HTMLElement;
  focus: () => void;
  getTextCursorPosition: () => { block: { id: string } };
  insertInlineContent: (content: string) => void;
}

const isEmptyRect = (r: DOMRect) => !r.left && !r.top && !r.width && !r.height;

/**
 * Where the picker hangs: the selection's rectangle, or the caret block's when that is empty (a caret on an empty
 * line has no box of its own); null when neither is there.
 */
export function caretRect(editor: CaretEmojiEditor): Rect | null {
  const selection = window.getSelection();
  if (selection?.rangeCount && editor.domElement?.contains(selection.anchorNode)) {
    const rect = selection.getRangeAt(0).getBoundingClientRect();
    if (!isEmptyRect(rect)) return rect;
  }
  const { id } = editor.getTextCursorPosition().block;
  const block = editor.domElement?.querySelector(`[data-id="${CSS.escape(id)}"] .bn-block-content`);
  const rect = block?.getBoundingClientRect();
  return rect && !isEmptyRect(rect) ? rect : null;
}

/**
 * The app's emoji picker at the editor's caret: `open` shows it (once the menu that asked has closed), and the
 * chosen emoji goes in at the caret with the focus back in the editor.
 */
export function useCaretEmojiPicker(editor: CaretEmojiEditor): { open: () => void; picker: ReactElement | null } {
  const [anchor, setAnchor] = useState<Rect | null>(null);
  const close = () => {
    setAnchor(null);
    editor.focus();
  };
  const open = () => {
    window.setTimeout(() => setAnchor(caretRect(editor)), 0);
  };
  const picker = anchor && (
    <EmojiPopover
      open
      onOpenChange={(shown) => !shown && close()}
      handleEmoji={(emoji) => {
        editor.focus();
        editor.insertInlineContent(emoji.native);
      }}
    >
      <span
        aria-hidden
        style={{ position: 'fixed', pointerEvents: 'none', left: anchor.left, top: anchor.top, width: anchor.width, height: anchor.height }}
      />
    </EmojiPopover>
  );
  return { open, picker };
}
