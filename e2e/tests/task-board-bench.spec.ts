import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { startBenchmark } from "../support/bench.ts";

// Benchmark, not a check of speed: the board's data hooks with 2,000 cached tasks in 5 columns, timed in
// the page from the cached data to the rendered columns. Prints the figures (median and p95 of each, with the
// machine's load while it ran); fails only if the board is wrong.
// Run: cd e2e && npx playwright test tests/task-board-bench.spec.ts

const harness = useHarness("task-board-bench");

test("board data benchmark: 2,000 cached tasks in 5 columns to rendered columns", async ({ page }) => {
  test.setTimeout(600_000);
  await page.goto(harness.url + "/");
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  const bench = startBenchmark("board data benchmark");
  const figures = await page.evaluate(() => (window as unknown as { harness: { bench: () => Promise<unknown> } }).harness.bench());
  bench.report(figures as Record<string, unknown>);
  const f = figures as { columns: number; rows: number; searched: number };
  expect(f.columns).toBe(5);
  expect(f.rows).toBe(2000);
  // "task 1", "task 10".."task 19", "task 100".."task 199", "task 1000".."task 1999".
  expect(f.searched).toBe(1 + 10 + 100 + 1000);
});
