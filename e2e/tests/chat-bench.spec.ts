import { expect, test } from "../support/fixtures.ts";
import { startBenchmark } from "../support/bench.ts";

// Benchmark, not a check of speed: a conversation of 10,000 messages opened and scrolled from the newest to the
// oldest. Prints the time to the first row, the page's memory, the mounted rows and the longest frame while
// scrolling; fails only when rows are lost or the row on top jumps. Run: cd e2e && npx playwright test
// tests/chat-bench.spec.ts (CHAT_BENCH_PAGES=n stops after n loads; scripts/test walks 25).

const COUNT = 10_000;
const id = (n: number) => "b0" + n.toString(16).padStart(22, "0");

interface Frames {
  __loaf: number;
  __gap: number;
  __last: number;
}

test("a conversation of 10,000 messages: first render, memory and the longest frame scrolling to the oldest", async ({ page, context, standIn }) => {
  const bench = startBenchmark("chat 10k");
  test.setTimeout(900_000);
  const { privat, users } = standIn.seedInfo;
  const start = Date.UTC(2025, 0, 1);
  const messages = Array.from({ length: COUNT }, (_, i) => ({
    id: id(i), body: `Message number ${i} about the plan`, type: "text", author: i % 3 ? users.alex : users.demo, privat,
    project: null, task: null, meetingroom: null, file: null, entities: [], reactions: [], parentId: null,
    createdAt: new Date(start + i * 600_000).toISOString(),
  }));
  await standIn.seed({ Message: messages });
  await standIn.signIn(context);

  // Long animation frames as the browser reports them, and the longest gap between two painted frames.
  await page.addInitScript(() => {
    const w = window as unknown as Frames;
    w.__loaf = 0;
    w.__gap = 0;
    w.__last = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) w.__loaf = Math.max(w.__loaf, e.duration);
    }).observe({ type: "long-animation-frame", buffered: true });
    const tick = (t: number) => {
      if (w.__last) w.__gap = Math.max(w.__gap, t - w.__last);
      w.__last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });

  const opened = Date.now();
  await page.goto(`/chats/${privat}`);
  await expect(page.getByTestId("message-row").last()).toBeVisible({ timeout: 60_000 });
  const firstRender = Date.now() - opened;
  const resetFrames = () => page.evaluate(() => Object.assign(window as unknown as Frames, { __loaf: 0, __gap: 0, __last: 0 }));
  await resetFrames();

  const list = page.getByTestId("messages");
  const rows = page.getByTestId("message-row");
  const loaded = async () => Number(await list.getAttribute("data-row-count"));
  const scrollStarted = Date.now();
  let count = await loaded();
  let maxShift = 0;
  let maxMounted = 0;
  const oldest = page.locator(`[id="message-${id(0)}"]`);
  const pages = Number(process.env.CHAT_BENCH_PAGES ?? Infinity);
  for (let p = 0; p < pages && (await oldest.count()) === 0; p += 1) {
    // Near the top of what is loaded: older rows are revealed or fetched while the row on top is held.
    // The rows of the new view mount and are measured within two frames; the reader's eye is on the first one
    // wholly in view below the list's first row, whose day line and name come and go as older rows arrive.
    const held = await list.evaluate(async (el) => {
      el.scrollTop = 50;
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const top = el.getBoundingClientRect().top;
      const seen = [...el.querySelectorAll('[id^="message-"]')].filter((r) => r.getBoundingClientRect().top >= top);
      return seen.find((r) => r.getBoundingClientRect().top > top + 40)?.id ?? seen[0]?.id;
    });
    const anchor = page.locator(`[id="${held}"]`);
    const topOf = () => anchor.evaluate((el) => el.getBoundingClientRect().top);
    const before = await topOf();
    // A scroll while the previous step still holds its row loads nothing; the reader scrolls up again, by a pixel
    // and only while nothing has moved the list since: a load under way has (its skeleton, its rows), and a scroll
    // then would be the reader's own, which the list follows, not a shift.
    await expect
      .poll(
        async () => {
          const n = await loaded();
          if (n === count) {
            await list.evaluate((el) => {
              if (el.scrollTop <= 50) el.scrollTop = el.scrollTop === 50 ? 49 : 50;
            });
          }
          return n;
        },
        { timeout: 30_000 },
      )
      .toBeGreaterThan(count);
    count = await loaded();
    maxShift = Math.max(maxShift, Math.abs((await topOf()) - before));
    maxMounted = Math.max(maxMounted, await rows.count());
  }
  const scrollMs = Date.now() - scrollStarted;
  const frames = await page.evaluate(() => ({ loaf: (window as unknown as Frames).__loaf, gap: (window as unknown as Frames).__gap }));

  // Then by wheel through the newest 2,000 of the loaded rows, as a reader would, without any loading.
  await list.evaluate((el) => {
    el.scrollTop = el.scrollHeight;
  });
  await resetFrames();
  const wheelStarted = Date.now();
  const box = (await list.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const target = page.locator(`[id="message-${id(COUNT - Math.min(2000, count - 30))}"]`);
  while ((await target.count()) === 0) await page.mouse.wheel(0, -1500);
  const wheelMs = Date.now() - wheelStarted;
  const wheel = await page.evaluate(() => ({ loaf: (window as unknown as Frames).__loaf, gap: (window as unknown as Frames).__gap }));

  const cdp = await context.newCDPSession(page);
  // What stays alive, not what waits for the collector.
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("Performance.enable");
  const { metrics } = await cdp.send("Performance.getMetrics");
  const heap = metrics.find((m) => m.name === "JSHeapUsedSize")?.value ?? 0;
  const nodes = metrics.find((m) => m.name === "Nodes")?.value ?? 0;
  const figures = {
    firstRenderMs: firstRender,
    heapMB: Math.round(heap / 1048576),
    domNodes: nodes,
    mountedRowsMax: maxMounted,
    loadToOldest: { ms: scrollMs, longestAnimationFrameMs: Math.round(frames.loaf), longestFrameGapMs: Math.round(frames.gap) },
    wheel2000: { ms: wheelMs, longestAnimationFrameMs: Math.round(wheel.loaf), longestFrameGapMs: Math.round(wheel.gap) },
    rows: count,
    largestAnchorShiftPx: Math.round(maxShift * 10) / 10,
  };
  bench.report(figures);
  // The seeded conversation's own messages come after the benchmark's.
  if (pages === Infinity) expect(count).toBeGreaterThanOrEqual(COUNT);
  expect(maxShift).toBeLessThanOrEqual(2);
});
