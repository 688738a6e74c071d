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
