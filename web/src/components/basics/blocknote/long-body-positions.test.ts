import { afterEach, expect, it } from 'vitest';
import { BlockNoteEditor } from '@blocknote/core';
import { Fragment, type Node as PMNode } from 'prosemirror-model';
import { schema, type AppEditor } from './schema';

// Positions in a long body: each block's place is looked up as the body is drawn and after each change.

const editors: AppEditor[] = [];
afterEach(() => editors.splice(0));

function body(n: number): PMNode {
  const editor = BlockNoteEditor.create({ schema } as never) as unknown as AppEditor;
  editors.push(editor);
  editor.replaceBlocks(editor.document, Array.from({ length: n }, (_, i) => ({ type: 'paragraph' as const, content: `Block ${i + 1}`, children: i % 7 === 3 ? [{ type: 'paragraph' as const, content: 'Nested' }] : [] })));
  return editor._tiptapEditor.state.doc;
}

/** Where a position falls, found by summing the children's sizes at each depth. */
function reference(doc: PMNode, pos: number) {
  const indices: number[] = [];
  let node = doc;
  let offset = pos;
  for (;;) {
    let i = 0;
    let start = 0;
    while (i < node.childCount && start + node.child(i).nodeSize <= offset) start += node.child(i++).nodeSize;
    indices.push(i);
    const child = i < node.childCount ? node.child(i) : null;
    if (!child || child.isText || offset === start) return { indices, parentOffset: offset };
    node = child;
    offset -= start + 1;
  }
}

it('every position resolves to the same place whatever order positions are resolved in', () => {
  const doc = body(120);
  let seed = 7;
  const random = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
  const positions = [...Array.from({ length: doc.content.size + 1 }, (_, i) => i), ...Array.from({ length: 600 }, () => Math.floor(random() * (doc.content.size + 1)))];
  for (const pos of positions) {
    const at = doc.resolve(pos);
    const expected = reference(doc, pos);
    expect({ pos, indices: Array.from({ length: at.depth + 1 }, (_, d) => at.index(d)), parentOffset: at.parentOffset }).toEqual({ pos, ...expected });
  }
});

it("resolving each block's position in order reads each block about once, not once per block before it", () => {
  const n = 2000;
  const doc = body(n);
  const starts: number[] = [];
  doc.descendants((node, pos) => {
    if (node.type.name === 'paragraph') starts.push(pos + 1);
    return true;
  });
  const child = Fragment.prototype.child;
  let reads = 0;
  Fragment.prototype.child = function (this: Fragment, index: number) {
    reads += 1;
    return child.call(this, index);
  };
  try {
    for (const pos of starts) doc.resolve(pos);
  } finally {
    Fragment.prototype.child = child;
  }
  expect(reads).toBeLessThan(10 * starts.length);
});
