import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";

// Benchmark, not a check of speed: the tasks page's board (Board view cards) with 2,000 cached tasks in 5
// columns. Prints the time to the painted board, the longest frame of a card dragged across columns with
// stepped pointer moves, and the time and longest frame of 1,000 pushed task updates with the board mounted.
// Fails only if the board is wrong. Run: cd e2e && npx playwright test tests/tasks-page-bench.spec.ts

const harness = useHarness("tasks-page-bench");

test.use({ viewport: { width: 1920, height: 1080 } });

type Harness = {
  mount: () => Promise<{ columns: number; cards: number; committed: number; painted: number }>;
  startFrames: () => void;
  stopFrames: () => { frames: number; longest: number; over50ms: number };
  pushUpdates: () => Promise<{ updates: number; ms: number; shown: boolean; frames: number; longest: number; over50ms: number }>;
};

test("tasks page benchmark: 2,000 tasks in 5 columns, a drag across columns, 1,000 pushed updates", async ({ page }) => {
  test.setTimeout(300_000);
  await page.goto(harness.url + "/");
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  const call = <K extends keyof Harness>(name: K) =>
    page.evaluate((n) => (window as unknown as { harness: Record<string, () => unknown> }).harness[n](), name) as Promise<Awaited<ReturnType<Harness[K]>>>;

  const renders = [];
  for (let run = 0; run < 3; run++) renders.push(await call("mount"));
  const first = renders[0];
  expect(first.columns).toBe(5);
  expect(first.cards).toBe(2000);

  // A card of the first column dragged to the third, in small pointer steps.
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
  const drag = await call("stopFrames");
  await page.mouse.up();

  const pushes = await call("pushUpdates");
  expect(pushes.shown).toBe(true);

  const figures = {
    firstRender: { committedMs: first.committed, paintedMs: first.painted, laterRunsPaintedMs: renders.slice(1).map((r) => r.painted) },
    dragAcrossColumns: drag,
    pushedUpdates: pushes,
  };
  console.log("tasks page benchmark", JSON.stringify(figures));
  test.info().annotations.push({ type: "benchmark", description: JSON.stringify(figures) });
});
