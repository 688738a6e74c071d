import { afterEach, expect, it, vi } from 'vitest';
import { BlockNoteEditor } from '@blocknote/core';
import { Fragment, type Node as PMNode } from 'prosemirror-model';
import { schema, type AppEditor } from './schema';

let editor: AppEditor | undefined;
afterEach(() => editor?.unmount());

function open(): AppEditor {
  editor = BlockNoteEditor.create({ schema } as never) as unknown as AppEditor;
  editor.mount(document.createElement('div'));
  return editor;
}

it('a long body written at once is not searched once per block for ids that repeat', () => {
  const e = open();
  const n = 3000;
  const indexOf = vi.spyOn(Array.prototype, 'indexOf');
  e.replaceBlocks(e.document, Array.from({ length: n }, (_, i) => ({ type: 'paragraph' as const, content: `Block ${i + 1}` })));
  const searchesOfTheWholeList = indexOf.mock.contexts.filter((list) => (list as unknown[]).length >= n).length;
  indexOf.mockRestore();
  expect(e.document).toHaveLength(n);
  expect(searchesOfTheWholeList).toBeLessThan(n);
});

it('blocks written with one id get ids of their own; a block the change did not touch keeps its id', () => {
  const e = open();
  e.replaceBlocks(e.document, ['One', 'Two', 'Three'].map((content) => ({ type: 'paragraph' as const, content })));
  const ids = e.document.map((b) => b.id);
  const view = e.prosemirrorView!;
  const blocks: { node: PMNode; pos: number }[] = [];
  view.state.doc.descendants((node, pos) => {
    if (node.type.name === 'blockContainer') blocks.push({ node, pos });
    return node.type.name !== 'blockContainer';
  });
  // The second and third blocks written again with a copy of the second after them, as a paste over both would.
  const [, second, third] = blocks;
  view.dispatch(view.state.tr.replaceWith(second.pos, third.pos + third.node.nodeSize, Fragment.from([second.node, third.node, second.node])));

  const after = e.document.map((b) => b.id);
  expect(e.document.map((b) => (b.content as { text: string }[])[0].text)).toEqual(['One', 'Two', 'Three', 'Two']);
  expect(new Set(after).size).toBe(4);
  expect(after[0]).toBe(ids[0]);
});
