import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { BlockNoteEditor } from '@blocknote/core';
import { withCollaboration } from '@blocknote/core/yjs';
import type { Transaction } from 'prosemirror-state';
import type { Node as PMNode } from 'prosemirror-model';
import { TextSelection } from 'prosemirror-state';
import { Awareness } from 'y-protocols/awareness';
import { yUndoPluginKey, ySyncPluginKey } from 'y-prosemirror';
import { schema, type AppEditor } from './schema';

// Two editors on one body, their CRDT documents joined directly: what one writes reaches the other as a remote
// change, applied by the collaboration binding.

const mounted: { editor: AppEditor; host: HTMLElement }[] = [];

function openEditor(doc: Y.Doc): AppEditor {
  // With presence, as the page has: the editor also shares its caret.
  const provider = { awareness: new Awareness(doc) };
  const editor = BlockNoteEditor.create(
    withCollaboration({ schema, collaboration: { fragment: doc.getXmlFragment('document-store'), user: { name: 'T', color: '#123456' }, provider } }) as never,
  ) as unknown as AppEditor;
  const host = document.createElement('div');
  document.body.append(host);
  editor.mount(host);
  mounted.push({ editor, host });
  return editor;
}

/** Two editors joined through their documents; `b` has `n` numbered paragraphs, which `a` receives. */
function pair(n: number) {
  const docA = new Y.Doc();
  const docB = new Y.Doc();
  docA.on('update', (u: Uint8Array, origin: unknown) => origin !== docB && Y.applyUpdate(docB, u, docA));
  docB.on('update', (u: Uint8Array, origin: unknown) => origin !== docA && Y.applyUpdate(docA, u, docB));
  const a = openEditor(docA);
  const b = openEditor(docB);
  b.replaceBlocks(b.document, Array.from({ length: n }, (_, i) => ({ type: 'paragraph' as const, content: `Block ${i + 1}` })));
  return { a, b };
}

afterEach(() => {
  for (const { editor, host } of mounted.splice(0)) {
    editor.unmount();
    host.remove();
  }
});

const view = (editor: AppEditor) => editor.prosemirrorView!;
/** The block container with this id: its node, its position and its element in the page. */
function blockAt(editor: AppEditor, id: string) {
  let found: { node: PMNode; pos: number } | undefined;
  view(editor).state.doc.descendants((node, pos) => {
    if (found) return false;
    if (node.type.name === 'blockContainer' && node.attrs.id === id) found = { node, pos };
    return !found;
  });
  if (!found) throw new Error(`no block ${id}`);
  return { ...found, end: found.pos + found.node.nodeSize, dom: view(editor).nodeDOM(found.pos) };
}

/** The document's transactions while `work` runs. */
function transactionsDuring(editor: AppEditor, work: () => void): Transaction[] {
  const seen: Transaction[] = [];
  const v = view(editor);
  const dispatch = v.dispatch.bind(v);
  const spy = vi.spyOn(v, 'dispatch').mockImplementation((tr: Transaction) => {
    seen.push(tr);
    dispatch(tr);
  });
  try {
    work();
  } finally {
    spy.mockRestore();
  }
  return seen.filter((tr) => tr.docChanged);
}

const texts = (editor: AppEditor) => editor.document.map((b) => JSON.stringify(b.content));

describe('a remote edit in the collaborative editor', () => {
  it.each<[string, (a: AppEditor, ids: string[]) => void, number]>([
    ['typing into a block', (a, ids) => a.updateBlock(ids[2], { content: 'Block 3, longer' }), 2],
    ['bold on part of a block', (a, ids) => a.updateBlock(ids[2], { content: [{ type: 'text', text: 'Block ', styles: {} }, { type: 'text', text: '3', styles: { bold: true } }] }), 2],
    ['turning a block into a heading', (a, ids) => a.updateBlock(ids[2], { type: 'heading', props: { level: 2 } }), 2],
    ['removing a block', (a, ids) => a.removeBlocks([ids[2]]), 2],
    ['adding a block after another', (a, ids) => a.insertBlocks([{ type: 'paragraph', content: 'New' }], ids[2], 'after'), 2],
  ])('%s replaces that block alone and keeps the others as they were', (_, edit, changed) => {
    const { a, b } = pair(6);
    const ids = b.document.map((block) => block.id);
    expect(a.document.map((block) => block.id)).toEqual(ids);
    const before = ids.map((id) => blockAt(b, id));

    const trs = transactionsDuring(b, () => edit(a, ids));

    expect(texts(b)).toEqual(texts(a));
    expect(b.document.map((block) => block.type)).toEqual(a.document.map((block) => block.type));
    expect(trs.length).toBeGreaterThan(0);
    // Every step stays within the changed block's range in the document it applied to.
    const { pos: from, end: to } = before[changed];
    for (const tr of trs) {
      let mapFrom = from;
      let mapTo = to;
      tr.steps.forEach((step, i) => {
        step.getMap().forEach((oldStart, oldEnd) => {
          expect(oldStart).toBeGreaterThanOrEqual(mapFrom);
          expect(oldEnd).toBeLessThanOrEqual(mapTo);
        });
        mapFrom = tr.mapping.slice(i, i + 1).map(mapFrom, -1);
        mapTo = tr.mapping.slice(i, i + 1).map(mapTo, 1);
      });
    }
    // The unchanged blocks are the same nodes, drawn by the same elements.
    ids.forEach((id, i) => {
      if (i === changed) return;
      const after = blockAt(b, id);
      expect(after.node).toBe(before[i].node);
      expect(after.dom).toBe(before[i].dom);
    });
  });

  it('a change to every block still gives both editors the same body', () => {
    const { a, b } = pair(4);
    transactionsDuring(b, () => a.replaceBlocks(a.document, [{ type: 'heading', content: 'Only' }, { type: 'bulletListItem', content: 'One' }]));
    expect(texts(b)).toEqual(texts(a));
    expect(b.document.map((block) => block.type)).toEqual(['heading', 'bulletListItem']);
  });

  it('typing after a remote edit reaches the other editor, and reads only the block typed into', () => {
    const { a, b } = pair(200);
    const ids = b.document.map((block) => block.id);
    a.updateBlock(ids[150], { content: 'Remote' });
    expect(texts(b)).toEqual(texts(a));

    // The writer's keystroke, as the page's input would give it: text inserted at the caret.
    const toDelta = vi.spyOn(Y.XmlText.prototype, 'toDelta');
    const at = blockAt(b, ids[10]);
    const v = view(b);
    v.dispatch(v.state.tr.insertText('x', at.pos + 2 + 'Block 11'.length));
    // Comparing the document with the shared type read the text of every block before the one typed into.
    const read = new Set(toDelta.mock.contexts.map((text) => (text as Y.XmlText).toString()));
    toDelta.mockRestore();
    expect([...read].filter((text) => text !== 'Block 11x' && text !== 'Remote')).toEqual([]);

    expect(a.document[10].content).toEqual([{ type: 'text', text: 'Block 11x', styles: {} }]);
    expect(texts(a)).toEqual(texts(b));
  });

  it("undo takes back the writer's own keystroke and keeps a collaborator's later edit", () => {
    const { a, b } = pair(5);
    const ids = b.document.map((block) => block.id);
    const v = view(b);
    // The filling is an undo step of its own.
    yUndoPluginKey.getState(v.state)!.undoManager.stopCapturing();
    v.dispatch(v.state.tr.insertText('!', blockAt(b, ids[1]).pos + 2 + 'Block 2'.length));
    a.updateBlock(ids[3], { content: 'Theirs' });
    expect(texts(b)).toEqual(texts(a));

    expect(b.undo()).toBe(true);
    expect(b.document.map((block) => (block.content as { text: string }[])[0]?.text)).toEqual(['Block 1', 'Block 2', 'Block 3', 'Theirs', 'Block 5']);
    expect(texts(a)).toEqual(texts(b));
  });

  // The selection's ends as offsets from the block's position; the text from the character before it to its end.
  it.each<[string, number, number, string]>([
    ['a caret', 2, 2, 'x'],
    ['a range over three blocks', 4, 30, 'lock 151|Block 152|Bl'],
  ])('%s is noted with one walk of the body to each end per note, and stays on its text when a collaborator adds a block above', (_, from, to, text) => {
    const { a, b } = pair(200);
    const ids = b.document.map((block) => block.id);
    const v = view(b);
    v.focus();
    const at = blockAt(b, ids[150]).pos;
    v.dispatch(v.state.tr.setSelection(TextSelection.create(v.state.doc, at + from, at + to)));

    // A walk from the start of the body to a place past its first block reads that block's size once.
    const { binding } = ySyncPluginKey.getState(v.state)!;
    const first = binding.type.get(0).get(0);
    const get = binding.mapping.get.bind(binding.mapping);
    let walks = 0;
    const spy = vi.spyOn(binding.mapping, 'get').mockImplementation((type) => {
      if (type === first) walks += 1;
      return get(type);
    });
    // The keystroke, at the start of the block's text: before the range, or at the caret.
    v.dispatch(v.state.tr.insertText('x', at + 2));
    spy.mockRestore();
    // Notes of the selection per keystroke: the history's, the binding's before and after its write, the shared
    // caret's; and the binding's two comparisons of the written block group with the document, from its start
    // (whether it is equal, then which of its children changed).
    expect(walks).toBeLessThanOrEqual(4 * (from === to ? 1 : 2) + 2);
    const selected = () => v.state.doc.textBetween(v.state.selection.from - 1, v.state.selection.to, '|');
    expect(selected()).toBe(text);

    a.insertBlocks([{ type: 'paragraph', content: 'Above' }], ids[0], 'before');
    expect(texts(b)).toEqual(texts(a));
    const shift = 2 + 2 + 'Above'.length;
    expect([v.state.selection.anchor, v.state.selection.head]).toEqual([at + from + 1 + shift, at + to + 1 + shift]);
    expect(selected()).toBe(text);
  });
});
