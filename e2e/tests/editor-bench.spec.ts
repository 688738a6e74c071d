import { expect, test, type Browser } from "@playwright/test";
import { docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";
import { useHarness } from "../support/harness.ts";
import { round, spread, startBenchmark, startProfile, startTrace, startWorkMetrics } from "../support/bench.ts";

// Benchmark, not a check of speed: typing latency between two browsers editing one body through the stand-in's
// collaboration server, and the time a 5,000-block body takes from the page's start to its first full render.
// Prints median and p95 over several rounds with the machine's load; fails only if the bodies do not converge.
// Run: cd e2e && npx playwright test tests/editor-bench.spec.ts (BENCH_PROFILE=1 adds where the CPU time went)

test.describe.configure({ mode: "serial" });

const harness = useHarness("editor");
// The trace recorder snapshots the whole page on the page's own thread at every step: with 5,000 blocks that is the
// larger part of what would be timed.
test.use({ trace: "off" });

const ROUNDS = 5;
const KEYSTROKES = 100;
const BLOCKS = 5000;
const RENDERS = 5;
const LONG_ROUNDS = 3;
// A benchmark waits as long as a busy machine takes to open a long body.
const openAs = (browser: Browser, email: string, room: string) => openRoomAs(harness, browser, email, room, 120_000);

const docId = (title: string) => docIdOf(harness, title);

/**
 * Typing latency between two browsers on one room: the writer starts a new block at the end and types rounds of
 * keystrokes; each is timed from its key going down to the reader's page first showing it.
 */
async function measureTyping(browser: Browser, room: string, rounds: number) {
  const writer = await openAs(browser, "demo@tessarune.test", room);
  const reader = await openAs(browser, "alex@tessarune.test", room);

  // The writer notes when each key goes down; the reader when the block typed into first holds n characters. Both
  // read the same machine clock (time origin + high-resolution now).
  await writer.evaluate(() => {
    const w = window as unknown as { pressed: number[] };
    w.pressed = [];
    document.addEventListener("keydown", (e) => e.key.length === 1 && w.pressed.push(performance.timeOrigin + performance.now()), true);
  });
  await editorOf(writer).click();
  await writer.keyboard.press("Control+End");
  await writer.keyboard.press("Enter");
  // The block the writer types into, by its id.
  const block = await writer.evaluate(() => {
    const at = window.getSelection()!.anchorNode!;
    return (at instanceof Element ? at : at.parentElement)!.closest<HTMLElement>(".bn-block-outer")!.dataset.id!;
  });
  await expect(reader.locator(`.bn-block-outer[data-id="${block}"]`)).toBeAttached();
  await reader.evaluate((block) => {
    const w = window as unknown as { shown: number[] };
    w.shown = [];
    const editor = document.querySelector(".bn-editor")!;
    // Typed characters: that block's text without the collaborators' carets and their name labels; only that block
    // is read, so a long body costs the count nothing. The editor may redraw it, so it is found again when it goes.
    let found: Element | null = null;
    const typedLength = () => {
      if (!found?.isConnected) found = editor.querySelector(`.bn-block-outer[data-id="${block}"]`);
      let n = 0;
      const walker = document.createTreeWalker(found ?? editor, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); found && node; node = walker.nextNode()) {
        if (!node.parentElement?.closest(".bn-collaboration-cursor__base")) n += node.textContent?.length ?? 0;
      }
      return n;
    };
    new MutationObserver(() => {
      const now = performance.timeOrigin + performance.now();
      const typed = typedLength();
      while (w.shown.length < typed) w.shown.push(now);
    }).observe(editor, { childList: true, characterData: true, subtree: true });
  }, block);

  const all: number[] = [];
  const perRound: { medianMs: number; p95Ms: number }[] = [];
  const profiles: unknown[] = [];
  const traces: unknown[] = [];
  const work: Record<string, number>[] = [];
  let typed = "";
  for (let r = 0; r < rounds; r++) {
    const text = Array.from({ length: KEYSTROKES }, (_, i) => "abcdefghijklmnopqrstuvwxyz"[i % 26]).join("");
    const profile = r === rounds - 1 ? await Promise.all([startProfile(writer), startProfile(reader)]) : null;
    // The first round is traced: each page's main-thread time by kind of work (paint, style, collection, ...).
    const trace = r === 0 ? await startTrace(browser) : null;
    const metrics = await Promise.all([startWorkMetrics(writer), startWorkMetrics(reader)]);
    await writer.keyboard.type(text, { delay: 20 });
    typed += text;
    await expect.poll(() => reader.evaluate(() => (window as unknown as { shown: number[] }).shown.length), { timeout: 180_000 }).toBeGreaterThanOrEqual(typed.length);
    const [w, rd] = await Promise.all(metrics.map((m) => m.stop()));
    work.push({
      writerCpuMs: w.ThreadTime / KEYSTROKES,
      readerCpuMs: rd.ThreadTime / KEYSTROKES,
      writerScriptMs: w.ScriptDuration / KEYSTROKES,
      writerStyleMs: w.RecalcStyleDuration / KEYSTROKES,
      writerLayoutMs: w.LayoutDuration / KEYSTROKES,
    });
    if (profile) profiles.push({ writer: await profile[0].stop(), reader: await profile[1].stop() });
    if (trace) traces.push(await trace.stop());
    const pressed = await writer.evaluate(() => (window as unknown as { pressed: number[] }).pressed);
    const shown = await reader.evaluate(() => (window as unknown as { shown: number[] }).shown);
    expect(pressed).toHaveLength(typed.length);
    const latencies = pressed.slice(-KEYSTROKES).map((t, i) => shown[typed.length - KEYSTROKES + i] - t);
    const s = spread(latencies);
    perRound.push({ medianMs: s.median, p95Ms: s.p95 });
    all.push(...latencies);
  }
  await expect(editorOf(reader)).toContainText(typed);
  await Promise.all([writer.context().close(), reader.context().close()]);
  const total = spread(all);
  return {
    keystrokes: all.length,
    medianMs: total.median,
    p95Ms: total.p95,
    maxMs: round(Math.max(...all)),
    roundsP95Ms: spread(perRound.map((r) => r.p95Ms)),
    rounds: perRound,
    // Main-thread CPU time per keystroke in each page: the work behind the latency, apart from the machine's load.
    writerCpuPerKeyMs: spread(work.map((x) => x.writerCpuMs)),
    readerCpuPerKeyMs: spread(work.map((x) => x.readerCpuMs)),
    // The writer's time per keystroke in script, style and layout: where its CPU goes.
    writerScriptPerKeyMs: spread(work.map((x) => x.writerScriptMs)),
    writerStylePerKeyMs: spread(work.map((x) => x.writerStyleMs)),
    writerLayoutPerKeyMs: spread(work.map((x) => x.writerLayoutMs)),
    ...(profiles.length ? { profile: profiles[0] } : {}),
    ...(traces[0] ? { trace: traces[0] } : {}),
  };
}

/** Fills the room with `n` numbered paragraphs and waits until the server has stored them and every page has left. */
async function fillRoom(browser: Browser, room: string, n: number) {
  const filler = await openAs(browser, "demo@tessarune.test", room);
  await filler.evaluate((n) => (window as unknown as { harness: { fill: (n: number) => void } }).harness.fill(n), n);
  await expect.poll(async () => (await harness.standIn.collabText(room))?.split("\n").filter(Boolean).length, { timeout: 60_000 }).toBe(n);
  await filler.context().close();
  await expect.poll(async () => (await harness.standIn.collabOpen())[room] ?? 0).toBe(0);
}

test("typing latency: rounds of keystrokes in one browser, each timed until the other shows it", async ({ browser }) => {
  const bench = startBenchmark("editor typing latency");
  test.setTimeout(300_000);
  bench.report(await measureTyping(browser, await docId("Release checklist"), ROUNDS));
});

test("a 5,000-block body: time from the page's start to its first full render from the stored room", async ({ browser }) => {
  const bench = startBenchmark("editor first render");
  test.setTimeout(400_000);
  const room = await docId("Architecture overview");
  await fillRoom(browser, room, BLOCKS);

  const runs: number[] = [];
  const shownAt: number[] = [];
  const arrivedAt: number[] = [];
  const profiles: unknown[] = [];
  const traces: unknown[] = [];
  const work: Record<string, number>[] = [];
  for (let i = 0; i < RENDERS; i++) {
    const context = await browser.newContext();
    await harness.standIn.signInAs(context, "alex@tessarune.test");
    const page = await context.newPage();
    // Notes the moment the last block is in the page, measured from the navigation's start.
    await page.addInitScript((n) => {
      const w = window as unknown as { rendered?: number; editorShown?: number; bodyArrived?: number };
      // When the stored body arrives: the first large frame on the collaboration socket.
      const Native = window.WebSocket;
      window.WebSocket = class extends Native {
        constructor(url: string | URL, protocols?: string | string[]) {
          super(url, protocols);
          this.addEventListener("message", (e) => {
            const size = (e.data as ArrayBuffer).byteLength ?? 0;
            if (w.bodyArrived === undefined && size > 10_000) w.bodyArrived = performance.now();
          });
        }
      };
      const check = () => {
        if (w.editorShown === undefined && document.querySelector(".bn-editor")) w.editorShown = performance.now();
        const blocks = document.querySelectorAll(".bn-editor [data-content-type='paragraph']");
        // Timed at the next frame: the one the page painted with every block in it.
        if (blocks.length >= n && blocks[n - 1].textContent === `Block ${n}`) requestAnimationFrame(() => (w.rendered = performance.now()));
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    }, BLOCKS);
    // The last run is profiled when asked: the page's CPU time from the navigation to the full render.
    const profile = i === RENDERS - 1 ? await startProfile(page) : null;
    const trace = i === RENDERS - 1 ? await startTrace(browser) : null;
    // Counted from a blank page of the same origin, so the counters stay in one renderer.
    await page.goto(`${harness.url}/blank-for-counters`);
    const metrics = await startWorkMetrics(page);
    await page.goto(`${harness.url}/?room=${room}`);
    await expect.poll(() => page.evaluate(() => (window as unknown as { rendered?: number }).rendered ?? null), { timeout: 60_000 }).not.toBeNull();
    work.push(await metrics.stop());
    if (profile) profiles.push(await profile.stop(25));
    if (trace) traces.push(await trace.stop());
    const times = await page.evaluate(() => {
      const w = window as unknown as { rendered: number; editorShown: number; bodyArrived: number };
      return { rendered: w.rendered, editorShown: w.editorShown, bodyArrived: w.bodyArrived };
    });
    runs.push(times.rendered);
    shownAt.push(times.editorShown);
    arrivedAt.push(times.bodyArrived);
    await context.close();
  }
  // Also per run: when the stored body arrived on the socket, and when the editor element first stood in the page.
  const { median, p95 } = spread(runs);
  bench.report({
    blocks: BLOCKS,
    medianMs: median,
    p95Ms: p95,
    runsMs: runs.map(round),
    bodyArrivedMs: spread(arrivedAt),
    editorShownMs: spread(shownAt),
    // The page's work from the navigation to the frame with every block, per run.
    mainThreadCpuMs: spread(work.map((w) => w.ThreadTime)),
    layoutMs: spread(work.map((w) => w.LayoutDuration)),
    styleMs: spread(work.map((w) => w.RecalcStyleDuration)),
    scriptMs: spread(work.map((w) => w.ScriptDuration)),
    layouts: spread(work.map((w) => w.LayoutCount)),
    styleRecalcs: spread(work.map((w) => w.RecalcStyleCount)),
    ...(profiles[0] ? { profile: profiles[0] } : {}),
    ...(traces[0] ? { trace: traces[0] } : {}),
  });
});

test("typing latency in a 5,000-block body", async ({ browser }) => {
  const bench = startBenchmark("editor typing latency, 5,000 blocks");
  test.setTimeout(900_000);
  const room = await docId("Architecture overview");
  await fillRoom(browser, room, BLOCKS);
  bench.report({ blocks: BLOCKS, ...(await measureTyping(browser, room, LONG_ROUNDS)) });
});
