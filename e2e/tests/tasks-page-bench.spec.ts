import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { round, spread, startBenchmark } from "../support/bench.ts";

// Benchmark, not a check of speed: the tasks page's board (Board view cards) with 2,000 cached tasks in 5
// columns. Prints the time to the painted board, the frames of a card dragged across columns with stepped
// pointer moves, and the time and frames of 1,000 pushed task updates with the board mounted, each as median
// and p95 with the machine's load while it ran. Fails only if the board is wrong (every card drawn counts as
// wrong: a column draws the cards in view). Run: cd e2e && npx playwright test tests/tasks-page-bench.spec.ts

const harness = useHarness("tasks-page-bench");

test.use({ viewport: { width: 1920, height: 1080 } });

type Frames = { frames: number; longest: number; over50ms: number; over100ms: number; deltas: number[] };
type Harness = {
  mount: () => Promise<{ columns: number; listed: number; cards: number; committed: number; painted: number }>;
  startFrames: () => void;
  stopFrames: () => Frames;
  pushUpdates: (count: number, run: number) => Promise<{ updates: number; ms: number; shown: boolean } & Frames>;
};

const RUNS = 5;

test("tasks page benchmark: 2,000 tasks in 5 columns, a drag across columns, 1,000 pushed updates", async ({ page }) => {
  // A loaded machine takes long to draw every card; the benchmark waits for the work, whatever it takes.
  test.setTimeout(1_200_000);
  await page.goto(harness.url + "/");
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  const call = <K extends keyof Harness>(name: K, ...args: Parameters<Harness[K]>) =>
    page.evaluate(([n, a]) => (window as unknown as { harness: Record<string, (...x: unknown[]) => unknown> }).harness[n](...a), [name, args] as const) as Promise<
      Awaited<ReturnType<Harness[K]>>
    >;

  const bench = startBenchmark("tasks page benchmark");
  // The first mount warms the engine up.
  const renders = [];
  for (let run = 0; run <= RUNS; run++) renders.push(await call("mount"));
  const first = renders[0];
  expect(first.columns).toBe(5);
  expect(first.listed).toBe(2000);
  // Each column draws the cards in its view and a few beyond, not its 400.
  expect(first.cards).toBeLessThan(300);

  // A card of the first column dragged to the third, in small pointer steps, and dropped there.
  const columns = page.getByTestId("column");
  const card = columns.nth(0).getByTestId("task-name").first();
  const target = (await columns.nth(2).getByTestId("column-tasks").boundingBox())!;
  const from = (await card.boundingBox())!;
  await page.mouse.move(from.x + 8, from.y + from.height / 2);
  await call("startFrames");
  await page.mouse.down();
  await page.mouse.move(from.x + 8, from.y + from.height / 2 + 12, { steps: 4 });
  await page.mouse.move(target.x + target.width / 2, target.y + 40, { steps: 60 });
  await expect(columns.nth(2).getByTestId("column-tasks")).toHaveAttribute("data-over", /.+/);
  const drags = [await call("stopFrames")];
  await page.mouse.up();

  const pushes = [];
  for (let run = 0; run < 3; run++) {
    const p = await call("pushUpdates", 1000, run);
    expect(p.shown).toBe(true);
    pushes.push(p);
  }

  const dragFrames = drags.flatMap((d) => d.deltas);
  const pushFrames = pushes.flatMap((p) => p.deltas);
  bench.report({
    paintedBoardMs: spread(renders.slice(1).map((r) => r.painted)),
    committedBoardMs: spread(renders.slice(1).map((r) => r.committed)),
    firstPaintedMs: first.painted,
    cardsDrawn: first.cards,
    dragAcrossColumns: {
      frameMs: spread(dragFrames),
      longestMs: round(Math.max(...dragFrames)),
      framesOver50ms: dragFrames.filter((x) => x > 50).length,
      frames: dragFrames.length,
    },
    pushedUpdates: {
      updates: 1000,
      ms: spread(pushes.map((p) => p.ms)),
      frameMs: spread(pushFrames),
      longestMs: round(Math.max(...pushFrames)),
      framesOver100ms: pushFrames.filter((x) => x > 100).length,
      framesOver50ms: pushFrames.filter((x) => x > 50).length,
    },
  });
});
