// Benchmark: the comparison of two versions of a 5,000-block document, its time and the memory it takes.
// Run by hand: cd web && node --expose-gc scripts/version-diff-bench.ts
import { buildDiffBlocks, type DiffBlock } from "../src/components/basics/version-history/version-diff.ts";

const BLOCKS = 5000;
const RUNS = 7;
const WORDS = ["release", "plan", "team", "review", "  spaced", "draft", "ship", "notes", "owner", "date", "scope", "risk"];

const sentence = (n: number) => `Item ${n}: ` + Array.from({ length: 14 }, (_, i) => WORDS[(n * 7 + i) % WORDS.length]).join(" ");
const block = (n: number, text: string): DiffBlock => ({
  id: `b${n}`,
  type: n % 25 === 0 ? "heading" : "paragraph",
  props: n % 25 === 0 ? { level: 2 } : {},
  content: [{ type: "text", text, styles: {} }],
  children: [],
});

// The newer version rewrites a word in every 10th block, drops every 50th and adds a block after every 77th.
const older = Array.from({ length: BLOCKS }, (_, n) => block(n, sentence(n)));
const newer: DiffBlock[] = [];
const expected = { changed: 0, removed: 0, added: 0 };
for (let n = 0; n < BLOCKS; n++) {
  if (n % 50 === 49) {
    expected.removed++;
    continue;
  }
  if (n % 10 === 3) {
    newer.push(block(n, sentence(n).replace("team", "whole  team")));
    expected.changed++;
  } else newer.push(older[n]);
  // Not right before a dropped block: the two would read as one rewrite.
  if (n % 77 === 76 && (n + 1) % 50 !== 49) {
    newer.push(block(BLOCKS + n, `Added after ${n}`));
    expected.added++;
  }
}

const gc = (globalThis as { gc?: () => void }).gc;
const times: number[] = [];
let peak = 0;
let out: DiffBlock[] = [];
for (let run = 0; run < RUNS; run++) {
  gc?.();
  const heapBefore = process.memoryUsage().heapUsed;
  const start = performance.now();
  out = buildDiffBlocks(older, newer);
  times.push(performance.now() - start);
  peak = Math.max(peak, process.memoryUsage().heapUsed - heapBefore);
}

// The result must hold what was changed: a wrong diff is no benchmark.
const colours = (b: DiffBlock) => new Set((b.content as { styles: Record<string, unknown> }[]).map((i) => i.styles.backgroundColor ?? "plain"));
const only = (b: DiffBlock, colour: string) => colours(b).size === 1 && colours(b).has(colour);
const removed = out.filter((b) => only(b, "red")).length;
const added = out.filter((b) => only(b, "green")).length;
const merged = out.filter((b) => colours(b).size > 1).length;
if (merged !== expected.changed || removed !== expected.removed || added !== expected.added) {
  console.error("unexpected diff", { merged, removed, added, expected });
  process.exit(1);
}

times.sort((a, b) => a - b);
console.log(
  JSON.stringify({
    blocks: BLOCKS,
    changed: merged,
    removed,
    added,
    medianMs: +times[Math.floor(RUNS / 2)].toFixed(1),
    minMs: +times[0].toFixed(1),
    maxMs: +times.at(-1)!.toFixed(1),
    heapGrowthMB: +(peak / 1048576).toFixed(1),
    gc: !!gc,
  }),
);
