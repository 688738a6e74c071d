import { expect, it } from "vitest";
import * as Y from "yjs";
import { bodyBlocks } from "./room-blocks.ts";
import sample from "./samples/editor-body.json" with { type: "json" };

// The sample was written by the block editor itself: a body with headings, styled runs, a line break, a link, a
// mention, nested list items, a checked item, a picture, a table with a header row, code and an empty paragraph
// (`update`), and the blocks the editor reads back from it (`blocks`).

it("reads a body's blocks as the editor does", () => {
  const doc = new Y.Doc();
  Y.applyUpdate(doc, Buffer.from(sample.update, "base64"));
  expect(bodyBlocks(doc)).toEqual(sample.blocks);
});

it("reads an empty room as no blocks", () => {
  expect(bodyBlocks(new Y.Doc())).toEqual([]);
});
