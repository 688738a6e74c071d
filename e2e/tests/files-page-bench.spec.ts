import { test, expect } from "../support/fixtures.ts";
import { startBenchmark, startProfile, startWorkMetrics } from "../support/bench.ts";

// Benchmark, not a check of speed: the files page of a folder of 5,000 files as a grid. Prints the time to the first
// cards, the longest frame while the grid scrolls from top to bottom, and how many cards were on the page at most.
// Fails only when the page is wrong. Run: cd e2e && npx playwright test tests/files-page-bench.spec.ts

const COUNT = 5000;

type FileRec = { name: string; location: string; project: string; folder: string | null };

// Each test's figures come with the machine's load from the test's start.
let bench: ReturnType<typeof startBenchmark>;
test.beforeEach(() => void (bench = startBenchmark("benchmark")));
const report = (name: string, figures: Record<string, unknown>) => bench.report(figures, name);

test("a folder of 5,000 files: first render and the longest frame while scrolling the grid", async ({ page, context, standIn }) => {
  test.setTimeout(1_200_000);
  const { spaces, users, team } = standIn.seedInfo;
  const [folder] = (await standIn.seed({ Folder: [{ name: "Big", type: "files", level: 0, upfolder: null, project: spaces.engineering, author: users.demo, team }] })).ids.Folder;
  const picture = (await standIn.records<FileRec>("File")).find((f) => f.name === "board-mockup.png")!;
  const kinds = [
    ["png", "image/png", picture.location],
    ["pdf", "application/pdf", "none"],
    ["txt", "text/plain", "none"],
    ["mp4", "video/mp4", "none"],
    ["csv", "text/csv", "none"],
  ];
  const start = Date.parse("2030-01-01T00:00:00Z");
  const files = Array.from({ length: COUNT }, (_, i) => {
    const [ext, type, location] = kinds[i % kinds.length];
    return { name: `file-${String(i).padStart(4, "0")}.${ext}`, type, location: location === "none" ? `${team}/${spaces.engineering}/files/bench-${i}` : location, size: 1000 + i, category: "document", project: spaces.engineering, folder, author: users.demo, team, createdAt: new Date(start - i * 60_000).toISOString(), deletedAt: null, shared: false };
  });
  await standIn.seed({ File: files });
  await standIn.signIn(context);
  // The grid view of this space's files.
  await page.goto("/signin");
  await page.evaluate((key) => localStorage.setItem(key, JSON.stringify({ grid: true })), `filters_${spaces.engineering}_files`);

  // The space's files page, then the folder opened from it, as a user would. Timed in the page: from the click to the
  // frame that shows the first card.
  await page.goto(`/${spaces.engineering}/files`);
  await expect(page.locator('[data-testid="folder-item"][data-name="Big"]')).toBeVisible({ timeout: 120_000 });
  const clickProfile = await startProfile(page);
  // The page's own CPU time too, which a busy machine stretches far less than the wall time.
  const clickWork = await startWorkMetrics(page);
  const firstRender = await page.evaluate(async () => {
    const t = performance.now();
    (document.querySelector('[data-testid="folder-item"][data-name="Big"]') as HTMLElement).click();
    while (!document.querySelector('[data-testid="file-item"][data-name="file-0000.png"]')) await new Promise((r) => requestAnimationFrame(r));
    await new Promise((r) => requestAnimationFrame(r));
    return Math.round(performance.now() - t);
  });
  await expect(page.locator('[data-testid="file-item"][data-name="file-0000.png"]')).toBeVisible();
  const clickCpuMs = (await clickWork.stop()).ThreadTime;
  // With BENCH_PROFILE: where the click's and the scroll's time went.
  const clickProfiled = await clickProfile.stop(25);
  if (clickProfiled) console.log("folder click profile", JSON.stringify(clickProfiled, null, 1));

  // Scroll the grid to its end in steps, one per frame, noting every frame's length and the cards on the page.
  const scrollProfile = await startProfile(page);
  const scrollWork = await startWorkMetrics(page);
  const scrolled = await page.evaluate(async () => {
    const view = document.querySelector('[data-testid="files-view"]') as HTMLElement;
    const frames: number[] = [];
    let most = 0;
    let last = performance.now();
    const began = last;
    while (view.scrollTop + view.clientHeight < view.scrollHeight - 2) {
      view.scrollTop += 1000;
      await new Promise((r) => requestAnimationFrame(r));
      const now = performance.now();
      frames.push(now - last);
      last = now;
      most = Math.max(most, document.querySelectorAll('[data-testid="file-item"]').length);
    }
    frames.sort((a, b) => a - b);
    return {
      frames: frames.length,
      longestFrameMs: Math.round(frames[frames.length - 1]),
      p95FrameMs: Math.round(frames[Math.floor(frames.length * 0.95)]),
      medianFrameMs: Math.round(frames[Math.floor(frames.length / 2)]),
      scrollMs: Math.round(performance.now() - began),
      mostCardsOnPage: most,
    };
  });
  await expect(page.locator('[data-testid="file-item"][data-name="file-4999.csv"]')).toBeVisible();
  const scrollCpuMs = (await scrollWork.stop()).ThreadTime;
  const scrollProfiled = await scrollProfile.stop(25);
  if (scrollProfiled) console.log("grid scroll profile", JSON.stringify(scrollProfiled, null, 1));
  // Drawn near the viewport only: never thousands of cards at once.
  expect(scrolled.mostCardsOnPage).toBeLessThan(200);
  report("files page, folder of 5000 files (grid)", { firstRenderMs: firstRender, clickCpuMs, ...scrolled, scrollCpuMs });
});
