import { afterEach, describe, expect, it } from 'vitest';
import { registerLiveEditor, unregisterLiveEditor } from '../../components/basics/blocknote/editor-registry';
import { useAiBarStore } from '../../components/stores/ai-bar-state';
import { useAiEditStore, type PendingAiEdit } from '../../components/stores/ai-edit-state';
import { acceptPendingEdit, discardPendingEdit } from './use-ai-edit-review';

const block = (id: string) => ({ id, type: 'paragraph', content: [{ type: 'text', text: id, styles: {} }] });

/** An editor whose body is a list of block ids. */
function fakeEditor(ids: string[]) {
  let body = ids.map(block);
  const editor = {
    get document() {
      return body;
    },
    insertBlocks(blocks: { id: string }[], reference: string, placement: 'before' | 'after') {
      const at = body.findIndex((b) => b.id === reference) + (placement === 'after' ? 1 : 0);
      body = [...body.slice(0, at), ...blocks.map((b) => block(b.id)), ...body.slice(at)];
    },
    replaceBlocks(remove: string[], insert: { id: string }[]) {
      const at = body.findIndex((b) => remove.includes(b.id));
      const kept = body.filter((b) => !remove.includes(b.id));
      body = [...kept.slice(0, at), ...insert.map((b) => block(b.id)), ...kept.slice(at)];
    },
  };
  return editor;
}

const suggestion = (apply: PendingAiEdit['apply']): PendingAiEdit => ({
  id: 'p1',
  editorId: 'doc1',
  source: 'suggestion',
  bubbleId: 'b1',
  diffBlocks: [],
  apply,
  blocks: [block('N1'), block('N2')],
});

const noVersion = async () => {
  throw new Error('a suggestion writes no version here');
};

describe('the verdict on a suggestion', () => {
  let editor: ReturnType<typeof fakeEditor>;
  afterEach(() => {
    unregisterLiveEditor('doc1', editor);
    useAiEditStore.setState({ pendingEdit: null });
    useAiBarStore.setState({ bubbles: [] });
  });

  it.each([
    ['inserts after the landing block', { mode: 'insert' as const, blockIds: ['A'] }, ['A', 'N1', 'N2', 'B', 'C']],
    ['replaces the landing blocks in place', { mode: 'replace' as const, blockIds: ['B', 'C'] }, ['A', 'N1', 'N2']],
    ['appends at the end when the passage is gone', { mode: 'replace' as const, blockIds: ['gone'] }, ['A', 'B', 'C', 'N1', 'N2']],
  ])('accepting %s, then clears the edit and its bubble', async (_name, apply, expected) => {
    editor = fakeEditor(['A', 'B', 'C']);
    registerLiveEditor('doc1', editor);
    useAiBarStore.setState({ bubbles: [{ id: 'b1', question: 'q' }] });
    useAiEditStore.getState().stageEdit(suggestion({ editorId: 'doc1', ...apply }));
    await acceptPendingEdit(noVersion);
    expect(editor.document.map((b) => b.id)).toEqual(expected);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
    expect(useAiBarStore.getState().bubbles).toEqual([]);
  });

  it('accepting after the document was closed only clears the proposal; the bubble keeps the answer', async () => {
    editor = fakeEditor(['A']);
    useAiBarStore.setState({ bubbles: [{ id: 'b1', question: 'q' }] });
    useAiEditStore.getState().stageEdit(suggestion({ editorId: 'doc1', mode: 'insert', blockIds: ['A'] }));
    await acceptPendingEdit(noVersion);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
    expect(useAiBarStore.getState().bubbles).toHaveLength(1);
  });

  it('discarding leaves the body untouched and dismisses the bubble', () => {
    editor = fakeEditor(['A', 'B']);
    registerLiveEditor('doc1', editor);
    useAiBarStore.setState({ bubbles: [{ id: 'b1', question: 'q' }] });
    useAiEditStore.getState().stageEdit(suggestion({ editorId: 'doc1', mode: 'replace', blockIds: ['A'] }));
    discardPendingEdit();
    expect(editor.document.map((b) => b.id)).toEqual(['A', 'B']);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
    expect(useAiBarStore.getState().bubbles).toEqual([]);
  });

  it('clearing for one editor keeps a proposal for another', () => {
    editor = fakeEditor([]);
    useAiEditStore.getState().stageEdit(suggestion({ editorId: 'doc1', mode: 'insert', blockIds: [] }));
    useAiEditStore.getState().clearEditFor('doc2');
    expect(useAiEditStore.getState().pendingEdit?.editorId).toBe('doc1');
    useAiEditStore.getState().clearEditFor('doc1');
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
  });
});
