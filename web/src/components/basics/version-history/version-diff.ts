import { diffArrays, diffWordsWithSpace } from "diff";

/** A block as the editor stores it (JSON): only the parts the comparison reads are typed. */
export type DiffBlock = {
  id?: string;
  type: string;
  props?: Record<string, unknown>;
  content?: unknown;
  children?: DiffBlock[];
};

type Inline = { type?: string; text?: string; styles?: Record<string, unknown>; content?: unknown; [k: string]: unknown };
type Styles = Record<string, unknown>;

const ADDED: Styles = { backgroundColor: "green" };
const REMOVED: Styles = { backgroundColor: "red", strike: true };

const inlineOf = (b: DiffBlock): Inline[] | null => (Array.isArray(b.content) ? (b.content as Inline[]) : null);

function inlineText(items: unknown): string {
  if (!Array.isArray(items)) return "";
  return (items as Inline[]).map((i) => (typeof i.text === "string" ? i.text : "") + inlineText(i.content)).join("");
}

/** A block's text: its inline items' text, nested inline content included; empty without inline content. */
export const blockText = (b: DiffBlock): string => inlineText(inlineOf(b));

// Type and text: blocks with the same signature count as the same block.
const signature = (b: DiffBlock) => `${b.type}\u0000${blockText(b)}`;

/**
 * What the sequence comparison matches blocks by: a block whose id is in both versions is the same block whatever
 * its text (its text is compared on its own); any other block by its signature. Matching by id keeps the sequence
 * comparison short when many blocks were edited in place.
 */
function keysOf(blocks: DiffBlock[], otherIds: Set<string>): string[] {
  return blocks.map((b) => (b.id && otherIds.has(b.id) ? `i\u0000${b.id}` : `s\u0000${signature(b)}`));
}

const idsOf = (blocks: DiffBlock[]) => new Set(blocks.map((b) => b.id).filter((id): id is string => !!id));

/** A copy without ids, down through the children. */
function withoutIds(b: DiffBlock): DiffBlock {
  const { id: _id, ...rest } = b;
  return { ...rest, children: (b.children ?? []).map(withoutIds) };
}

function styleItems(items: unknown, style: Styles): unknown {
  if (!Array.isArray(items)) return items;
  return (items as Inline[]).map((i) => {
    if (i.type === "text") return { ...i, styles: { ...(i.styles ?? {}), ...style } };
    return i.content !== undefined ? { ...i, content: styleItems(i.content, style) } : i;
  });
}

/** A copy without ids whose every text item, nested content and child blocks included, wears the style. */
function styled(b: DiffBlock, style: Styles): DiffBlock {
  const copy = withoutIds(b);
  return {
    ...copy,
    content: inlineOf(b) ? styleItems(b.content, style) : b.content,
    children: (b.children ?? []).map((c) => styled(c, style)),
  };
}

/** One block showing a rewrite: the newer block with its text diffed word by word against the older one. */
function merged(older: DiffBlock, newer: DiffBlock): DiffBlock {
  if (!inlineOf(older) || !inlineOf(newer)) return styled(newer, ADDED);
  const content = diffWordsWithSpace(blockText(older), blockText(newer))
    .filter((part) => part.value !== "")
    .map((part) => ({
      type: "text",
      text: part.value,
      styles: part.added ? { ...ADDED } : part.removed ? { ...REMOVED } : {},
    }));
  return { ...withoutIds(newer), content };
}

/**
 * The current blocks shown as the changes they made to the previous ones: kept blocks plain, added ones green,
 * removed ones struck in red, and a removed block followed by an added one merged into one word-level rewrite.
 */
export function buildDiffBlocks(previous: DiffBlock[] | null | undefined, current: DiffBlock[]): DiffBlock[] {
  const before = previous ?? [];
  const runs = diffArrays(keysOf(before, idsOf(current)), keysOf(current, idsOf(before)));
  const out: DiffBlock[] = [];
  let oldAt = 0;
  let newAt = 0;
  for (let r = 0; r < runs.length; r++) {
    const run = runs[r];
    const n = run.count ?? run.value.length;
    if (!run.added && !run.removed) {
      for (let i = 0; i < n; i++) {
        const older = before[oldAt + i];
        const newer = current[newAt + i];
        // The same block by id may have been edited in place.
        out.push(older.type === newer.type && blockText(older) === blockText(newer) ? withoutIds(newer) : merged(older, newer));
      }
      oldAt += n;
      newAt += n;
    } else if (run.added) {
      for (let i = 0; i < n; i++) out.push(styled(current[newAt + i], ADDED));
      newAt += n;
    } else {
      const removed = before.slice(oldAt, oldAt + n);
      oldAt += n;
      const next = runs[r + 1];
      const added = next?.added ? current.slice(newAt, newAt + (next.count ?? next.value.length)) : [];
      const pairs = Math.min(removed.length, added.length);
      for (let i = 0; i < pairs; i++) out.push(merged(removed[i], added[i]));
      for (const b of removed.slice(pairs)) out.push(styled(b, REMOVED));
      for (const b of added.slice(pairs)) out.push(styled(b, ADDED));
      if (next?.added) {
        newAt += added.length;
        r++;
      }
    }
  }
  return out.length ? out : [{ type: "paragraph", props: {}, content: [], children: [] }];
}
