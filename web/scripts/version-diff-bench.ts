// Benchmark: the comparison of two versions of a 5,000-block document, its time and the memory it takes.
// Run by hand: cd web && node --expose-gc scripts/version-diff-bench.ts
import { loadavg } from "node:os";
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

// The second case rewrites a word in every block, ids kept, as a long editing session does.
const everyBlock = older.map((b, n) => block(n, sentence(n).replace("team", "whole  team")));

const gc = (globalThis as { gc?: () => void }).gc;
const colours = (b: DiffBlock) => new Set((b.content as { styles: Record<string, unknown> }[]).map((i) => i.styles.backgroundColor ?? "plain"));
const only = (b: DiffBlock, colour: string) => colours(b).size === 1 && colours(b).has(colour);

function bench(name: string, newerBlocks: DiffBlock[], want: { changed: number; removed: number; added: number }) {
  const times: number[] = [];
  const load = [loadavg()[0]];
  let peak = 0;
  let out: DiffBlock[] = [];
  for (let run = 0; run < RUNS; run++) {
    gc?.();
    const heapBefore = process.memoryUsage().heapUsed;
    const start = performance.now();
    out = buildDiffBlocks(older, newerBlocks);
    times.push(performance.now() - start);
    peak = Math.max(peak, process.memoryUsage().heapUsed - heapBefore);
    load.push(loadavg()[0]);
  }
  // The result must hold what was changed: a wrong diff is no benchmark.
  const removed = out.filter((b) => only(b, "red")).length;
  const added = out.filter((b) => only(b, "green")).length;
  const changed = out.filter((b) => colours(b).size > 1).length;
  if (changed !== want.changed || removed !== want.removed || added !== want.added) {
    console.error("unexpected diff", name, { changed, removed, added, want });
    process.exit(1);
  }
  times.sort((a, b) => a - b);
  console.log(
    "version diff",
    name,
    JSON.stringify({
      blocks: BLOCKS,
      changed,
      removed,
      added,
      medianMs: +times[Math.floor(RUNS / 2)].toFixed(1),
      p95Ms: +times[Math.min(RUNS - 1, Math.floor(RUNS * 0.95))].toFixed(1),
      minMs: +times[0].toFixed(1),
      heapGrowthMB: +(peak / 1048576).toFixed(1),
      loadAverage: { min: +Math.min(...load).toFixed(1), max: +Math.max(...load).toFixed(1) },
      gc: !!gc,
    }),
  );
}

bench("10 % of blocks changed", newer, expected);
bench("every block changed", everyBlock, { changed: BLOCKS, removed: 0, added: 0 });
