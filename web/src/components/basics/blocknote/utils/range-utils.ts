/** What choosing a passage needs of the editor: its text editor's commands. */
export interface RangeEditor {
  _tiptapEditor: {
    state: { doc: { textBetween: (from: number, to: number, separator?: string) => string } };
    chain: () => {
      insertContentAt: (at: number, content: { type: 'text'; text: string }) => ReturnType<RangeEditor['_tiptapEditor']['chain']>;
      deleteRange: (range: { from: number; to: number }) => ReturnType<RangeEditor['_tiptapEditor']['chain']>;
      setTextSelection: (at: number | { from: number; to: number }) => ReturnType<RangeEditor['_tiptapEditor']['chain']>;
      run: () => boolean;
    };
  };
}

/**
 * Selects a passage for the assistant and switches the toolbar to its AI form. An empty range gets one blank to
 * hang the toolbar on, selected; blank space is removed, leaving the caret there; text is selected as it is.
 */
export function selectRangeAndOpenAI(editor: RangeEditor, range: { from: number; to: number }, setToolbar: (toolbar: 'basic' | 'ai') => void) {
  const tiptap = editor._tiptapEditor;
  const text = tiptap.state.doc.textBetween(range.from, range.to, '\n');
  if (!text) tiptap.chain().insertContentAt(range.from, { type: 'text', text: ' ' }).setTextSelection({ from: range.from, to: range.from + 1 }).run();
  else if (!text.trim()) tiptap.chain().deleteRange(range).setTextSelection(range.from).run();
  else tiptap.chain().setTextSelection(range).run();
  setToolbar('ai');
}

type CleanItem = { type: string; text?: string; styles?: Record<string, unknown> };
type CleanBlock = { id: string; content?: unknown; children?: CleanBlock[] };

/** What cleaning after the AI toolbar needs of the editor. */
export interface CleanEditor {
  document: CleanBlock[];
  updateBlock: (block: CleanBlock, update: { content: CleanItem[] }) => unknown;
}

/** A block's inline items once the AI toolbar closes, or null when they stay as they are. */
export function cleanedItems(items: CleanItem[], marker: string): CleanItem[] | null {
  let next = items;
  if (items.some((i) => i.styles?.backgroundColor === marker))
    next = next.map((i) => {
      if (!i.styles) return i;
      const { textColor: _t, backgroundColor: _b, ...styles } = i.styles;
      return { ...i, styles };
    });
  const text = next.map((i) => i.text ?? '').join('');
  // The blank an empty line got for the toolbar to hang on goes again.
  if (text && !text.trim()) next = next.filter((i) => !(i.type === 'text' && !(i.text ?? '').trim()));
  return next === items ? null : next;
}

/** Takes the marks of the passage handed to the assistant, and the blanks left for it, out of every block. */
export function cleanAiMarks(editor: CleanEditor, marker: string) {
  const visit = (blocks: CleanBlock[]) => {
    for (const block of blocks) {
      const next = Array.isArray(block.content) ? cleanedItems(block.content as CleanItem[], marker) : null;
      if (next) editor.updateBlock(block, { content: next });
      visit(block.children ?? []);
    }
  };
  visit(editor.document);
}
