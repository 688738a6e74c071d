import { describe, expect, it } from "vitest";
import { buildDiffBlocks, type DiffBlock } from "./version-diff";

let n = 0;
const p = (text: string, type = "paragraph"): DiffBlock => ({
  id: `b${++n}`, type, props: {}, content: text ? [{ type: "text", text, styles: {} }] : [], children: [],
});
const ADDED = { backgroundColor: "green" };
const REMOVED = { backgroundColor: "red", strike: true };

/** Each block as [text parts with their marks], the way a reader sees the preview. */
function view(blocks: DiffBlock[]) {
  return blocks.map((b) =>
    (b.content as { text: string; styles: Record<string, unknown> }[]).map((i) =>
      i.styles.strike ? `-${i.text}` : i.styles.backgroundColor === "green" ? `+${i.text}` : i.text,
    ),
  );
}

describe("buildDiffBlocks", () => {
  it.each<[string, DiffBlock[] | null, DiffBlock[], string[][]]>([
    ["unchanged blocks stay plain", [p("a b"), p("c")], [p("a b"), p("c")], [["a b"], ["c"]]],
    ["a block added at the end", [p("a")], [p("a"), p("new one")], [["a"], ["+new one"]]],
    ["a block removed in the middle", [p("a"), p("gone"), p("c")], [p("a"), p("c")], [["a"], ["-gone"], ["c"]]],
    ["one word changed: one block, old struck, new added",
      [p("the quick fox")], [p("the slow fox")], [["the ", "-quick", "+slow", " fox"]]],
    ["white space is kept as its own change", [p("a b")], [p("a  b")], [["a", "-\u0020", "+\u0020\u0020", "b"]]],
    ["two rewritten blocks pair up item by item; the extra old one is removed",
      [p("one x"), p("two x"), p("three")], [p("one y"), p("two y")],
      [["one ", "-x", "+y"], ["two ", "-x", "+y"], ["-three"]]],
    ["more new blocks than old: the extra new ones are added",
      [p("a x")], [p("a y"), p("b")], [["a ", "-x", "+y"], ["+b"]]],
    ["a moved paragraph counts as removed and added, not a rewrite",
      [p("first"), p("second")], [p("second"), p("first")], [["-first"], ["second"], ["+first"]]],
    ["no previous version: everything is added", null, [p("a")], [["+a"]]],
    ["the same text under another type is a change", [p("Title")], [p("Title", "heading")], [["Title"]]],
  ])("%s", (_name, before, after, expected) => {
    expect(view(buildDiffBlocks(before, after))).toEqual(expected);
  });

  it("an empty result is one empty paragraph", () => {
    expect(buildDiffBlocks([], [])).toEqual([{ type: "paragraph", props: {}, content: [], children: [] }]);
  });

  it("drops every id, children included, so both sides of a rewrite can show together", () => {
    const parent = { ...p("list"), children: [p("child")] };
    const out = buildDiffBlocks([], [parent]);
    expect(JSON.stringify(out)).not.toMatch(/"id"/);
    expect(out[0].children![0].content).toEqual([{ type: "text", text: "child", styles: ADDED }]);
  });

  it("styles nested inline content (a link's text) and keeps the link", () => {
    const link: DiffBlock = {
      id: "l", type: "paragraph", props: {},
      content: [{ type: "link", href: "https://x.test", content: [{ type: "text", text: "site", styles: { bold: true } }] }],
      children: [],
    };
    const [removed] = buildDiffBlocks([link], []);
    expect(removed.content).toEqual([
      { type: "link", href: "https://x.test", content: [{ type: "text", text: "site", styles: { bold: true, ...REMOVED } }] },
    ]);
  });

  it("a block whose link text changed compares by its nested text", () => {
    const withLink = (text: string): DiffBlock => ({
      type: "paragraph", content: [{ type: "link", href: "h", content: [{ type: "text", text, styles: {} }] }],
    });
    expect(view(buildDiffBlocks([withLink("go home")], [withLink("go away")]))).toEqual([["go ", "-home", "+away"]]);
  });

  it("a block kept under its id is compared with itself, not paired with a new block before it", () => {
    const kept = (id: string, text: string): DiffBlock => ({ ...p(text), id });
    const before = [kept("one", "alpha x"), kept("two", "beta")];
    const after = [p("brand new"), kept("one", "alpha y"), kept("two", "beta")];
    expect(view(buildDiffBlocks(before, after))).toEqual([["+brand new"], ["alpha ", "-x", "+y"], ["beta"]]);
  });

  it("a block moved under its id is removed where it was and added where it is", () => {
    const kept = (id: string, text: string): DiffBlock => ({ ...p(text), id });
    const before = [kept("a", "first"), kept("b", "second"), kept("c", "third")];
    const after = [kept("b", "second"), kept("c", "third"), kept("a", "first")];
    expect(view(buildDiffBlocks(before, after))).toEqual([["-first"], ["second"], ["third"], ["+first"]]);
  });

  it("a rewrite into a block without inline content shows the newer block as added", () => {
    const image: DiffBlock = { id: "i", type: "image", props: { url: "u" }, children: [] };
    expect(buildDiffBlocks([p("caption")], [image])).toEqual([{ type: "image", props: { url: "u" }, content: undefined, children: [] }]);
  });
});
