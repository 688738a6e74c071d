import type { BrowserContext, Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import { countRenders, heapByConstructor, mainThreadTime, spread, startBenchmark, startProfile } from "../support/bench.ts";

// Benchmark, not a check of speed: a conversation of 10,000 messages opened (CHAT_BENCH_RUNS times, 5 by default,
// each in a fresh browser profile) and scrolled from the newest to the oldest: the first 25 loads one by one, each
// timed and checked for a jump of the row on top, then the rest as fast as the list takes it. Prints the first
// render's and a step's median and p95, the page's memory after the walk, the mounted rows and the longest frame while
// scrolling; fails only when rows are lost or the row on top jumps. Run: cd e2e && npx playwright test
// tests/chat-bench.spec.ts (CHAT_BENCH_PAGES=n stops after n loads; scripts/test walks 25). BENCH_PROFILE=1 adds
// figures that depend less on the machine's load: the first render's main-thread CPU time and where it went (function
// names are readable in a build made with --minify false), the rows drawn, and the heap by constructor after the walk.

const COUNT = 10_000;
const id = (n: number) => "b0" + n.toString(16).padStart(22, "0");

interface Frames {
  __loaf: number;
  __gap: number;
  __last: number;
}

/** Long animation frames as the browser reports them, and the longest gap between two painted frames. */
const watchFrames = (page: Page) =>
  page.addInitScript(() => {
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

/** From the address to the newest row in view. */
async function openConversation(page: Page, privat: string) {
  const opened = Date.now();
  await page.goto(`/chats/${privat}`);
  await expect(page.getByTestId("message-row").last()).toBeVisible({ timeout: 60_000 });
  return Date.now() - opened;
}

test("a conversation of 10,000 messages: first render, memory and the longest frame scrolling to the oldest", async ({ browser, context, standIn, baseURL }) => {
  const bench = startBenchmark("chat 10k");
  test.setTimeout(1_800_000);
  const { privat, users } = standIn.seedInfo;
  const start = Date.UTC(2025, 0, 1);
  const messages = Array.from({ length: COUNT }, (_, i) => ({
    id: id(i), body: `Message number ${i} about the plan`, type: "text", author: i % 3 ? users.alex : users.demo, privat,
    project: null, task: null, meetingroom: null, file: null, entities: [], reactions: [], parentId: null,
    createdAt: new Date(start + i * 600_000).toISOString(),
  }));
  await standIn.seed({ Message: messages });

  // The first render, each time in a fresh profile (nothing cached by the browser or the page).
  const runs = Number(process.env.CHAT_BENCH_RUNS ?? 5);
  const firstRenders: number[] = [];
  const fresh = async () => {
    const c = await browser.newContext({ baseURL });
    await standIn.signIn(c);
    return c;
  };
  for (let r = 0; r < runs; r += 1) {
    const c = await fresh();
    const p = await c.newPage();
    firstRenders.push(await openConversation(p, privat));
    await c.close();
  }

  // Figures that hold on a busy machine, from a page of their own: the first render's CPU time and rows drawn.
  const profiling = !!process.env.BENCH_PROFILE;
  let profileFigures: Record<string, unknown> = {};
  let renders: Awaited<ReturnType<typeof countRenders>> | undefined;
  let walkContext: BrowserContext = context;
  if (profiling) {
    walkContext = await fresh();
  } else {
    await standIn.signIn(context);
  }
  const page = await walkContext.newPage();
  await watchFrames(page);
  if (profiling) {
    renders = await countRenders(page, "message-row");
    const profile = await startProfile(page);
    await openConversation(page, privat);
    profileFigures = { firstRenderCpu: await profile.stop(), firstRenderDrawn: await renders.read() };
    // The main thread's own time, in fresh profiles of their own so the profiler's cost is not counted.
    const threads: Awaited<ReturnType<typeof mainThreadTime>>[] = [];
    for (let r = 0; r < runs; r += 1) {
      const c = await fresh();
      const p = await c.newPage();
      threads.push(await mainThreadTime(browser, p, () => openConversation(p, privat)));
      await c.close();
    }
    const firstRenderMainThread = { cpuMs: spread(threads.map((t) => t.cpuMs)), wallMs: spread(threads.map((t) => t.wallMs)) };
    profileFigures = { firstRenderMainThread, ...profileFigures };
    await renders.reset();
  } else {
    await openConversation(page, privat);
  }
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
  const steps: number[] = [];
  // Each step of the first 25 loads is timed and checked for a shift of the row on top.
  for (let p = 0; p < Math.min(pages, 25) && (await oldest.count()) === 0; p += 1) {
    const stepStarted = Date.now();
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
    steps.push(Date.now() - stepStarted);
    count = await loaded();
    maxShift = Math.max(maxShift, Math.abs((await topOf()) - before));
    maxMounted = Math.max(maxMounted, await rows.count());
  }
  // The rest of the history as fast as the list loads it, to weigh the page that holds all of it.
  if (pages === Infinity) {
    await list.evaluate(async (el, oldestId) => {
      let flip = false;
      while (!document.getElementById(oldestId)) {
        const n = el.getAttribute("data-row-count");
        el.scrollTop = flip ? 1 : 0;
        flip = !flip;
        for (let i = 0; i < 40 && el.getAttribute("data-row-count") === n && !document.getElementById(oldestId); i += 1) {
          await new Promise((done) => requestAnimationFrame(done));
        }
      }
    }, `message-${id(0)}`);
    count = await loaded();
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

  const walkDrawn = await renders?.read();
  const cdp = await walkContext.newCDPSession(page);
  // What stays alive, not what waits for the collector.
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("Performance.enable");
  const { metrics } = await cdp.send("Performance.getMetrics");
  const heap = metrics.find((m) => m.name === "JSHeapUsedSize")?.value ?? 0;
  const nodes = metrics.find((m) => m.name === "Nodes")?.value ?? 0;
  if (profiling) {
    profileFigures = { ...profileFigures, walkDrawn, heap: await heapByConstructor(cdp) };
  }
  const figures = {
    firstRenderMs: spread(firstRenders),
    heapMB: Math.round(heap / 1048576),
    domNodes: nodes,
    mountedRowsMax: maxMounted,
    loadToOldest: { ms: scrollMs, stepMs: spread(steps), longestAnimationFrameMs: Math.round(frames.loaf), longestFrameGapMs: Math.round(frames.gap) },
    wheel2000: { ms: wheelMs, longestAnimationFrameMs: Math.round(wheel.loaf), longestFrameGapMs: Math.round(wheel.gap) },
    rows: count,
    largestAnchorShiftPx: Math.round(maxShift * 10) / 10,
    ...profileFigures,
  };
  bench.report(figures);
  // The seeded conversation's own messages come after the benchmark's.
  if (pages === Infinity) expect(count).toBeGreaterThanOrEqual(COUNT);
  expect(maxShift).toBeLessThanOrEqual(2);
});
