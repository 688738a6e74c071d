import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { startBenchmark } from "../support/bench.ts";

// Benchmark, not a check of speed: a 1 MB answer read line by line into the mounted assistant page (progress
// display, smoother and the preview in the message list), from memory in 16 KiB chunks and from the stand-in's
// api/brain. Prints MB/s; fails only if the stream was not read whole.
// Run: cd e2e && npx playwright test tests/assistant-bench.spec.ts

const harness = useHarness("assistant");

type Figures = { bytes: number; textChars: number; parseOnlyMedianMBps: number; memoryMBps: number[]; memoryMedianMBps: number; networkBytes: number; networkMBps: number };

test("assistant stream benchmark: parsing a 1 MB answer with the page mounted", async ({ page }) => {
  const bench = startBenchmark("assistant stream benchmark");
  test.setTimeout(180_000);
  await harness.standIn.signIn(page.context());
  await page.goto(harness.url + "/");
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  await page.getByRole("button", { name: "New conversation" }).click();
  await expect(page).toHaveURL(/\?chat=[0-9a-f]{24}$/);
  // Once read as it comes, once taken whole to be replayed from memory.
  await harness.standIn.brain({ script: "bench", size: 1 << 20, times: 2 });
  const figures = await page.evaluate(() => (window as unknown as { harness: { bench: () => Promise<Figures> } }).harness.bench());
  bench.report(figures);
  expect(figures.bytes).toBeGreaterThanOrEqual(1 << 20);
  expect(figures.networkBytes).toBeGreaterThanOrEqual(1 << 20);
  expect(figures.textChars).toBeGreaterThan(500_000);
  // The page is left as it was: no preview and no progress.
  await expect(page.getByTestId("ai-message")).toHaveCount(0);
  await expect(page.getByTestId("thinking-steps")).toHaveCount(0);
});
