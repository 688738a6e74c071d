import { expect, test, type Browser, type Page } from "@playwright/test";
import { docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";
import { useHarness } from "../support/harness.ts";
import { startBenchmark } from "../support/bench.ts";

// Benchmark, not a check of speed: typing latency between two browsers editing one body through the stand-in's
// collaboration server, and the time a 5,000-block body takes from the page's start to its first full render.
// Prints the figures; fails only if the bodies do not converge.
// Run: cd e2e && npx playwright test tests/editor-bench.spec.ts

test.describe.configure({ mode: "serial" });

const harness = useHarness("editor");

const KEYSTROKES = 500;
const BLOCKS = 5000;
const openAs = (browser: Browser, email: string, room: string) => openRoomAs(harness, browser, email, room);

const docId = (title: string) => docIdOf(harness, title);

const percentile = (sorted: number[], p: number) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
const round = (ms: number) => Math.round(ms * 10) / 10;

test("typing latency: 500 keystrokes in one browser, each timed until the other shows it", async ({ browser }) => {
  const bench = startBenchmark("editor typing latency");
  test.setTimeout(180_000);
  const room = await docId("Release checklist");
  const writer = await openAs(browser, "demo@tessarune.test", room);
  const reader = await openAs(browser, "alex@tessarune.test", room);

  // The writer notes when each key goes down; the reader when its body first holds n typed characters. Both read
  // the same machine clock (time origin + high-resolution now).
  await writer.evaluate(() => {
    const w = window as unknown as { pressed: number[] };
    w.pressed = [];
    document.addEventListener("keydown", () => w.pressed.push(performance.timeOrigin + performance.now()), true);
  });
  await reader.evaluate(() => {
    const w = window as unknown as { shown: number[] };
    w.shown = [];
    const editor = document.querySelector(".bn-editor")!;
    // Typed characters: the body's text without the collaborators' carets and their name labels.
    const typedLength = () => {
      let n = 0;
      const walker = document.createTreeWalker(editor, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.parentElement?.closest(".bn-collaboration-cursor__base")) n += node.textContent?.length ?? 0;
      }
      return n;
    };
    const base = typedLength();
    new MutationObserver(() => {
      const now = performance.timeOrigin + performance.now();
      const typed = typedLength() - base;
      while (w.shown.length < typed) w.shown.push(now);
    }).observe(editor, { childList: true, characterData: true, subtree: true });
  });

  const text = Array.from({ length: KEYSTROKES }, (_, i) => "abcdefghijklmnopqrstuvwxyz"[i % 26]).join("");
  await editorOf(writer).click();
  await writer.keyboard.type(text, { delay: 20 });
  await expect(editorOf(reader)).toContainText(text, { timeout: 30_000 });

  const pressed = await writer.evaluate(() => (window as unknown as { pressed: number[] }).pressed);
  const shown = await reader.evaluate(() => (window as unknown as { shown: number[] }).shown);
  expect(pressed).toHaveLength(KEYSTROKES);
  expect(shown.length).toBeGreaterThanOrEqual(KEYSTROKES);
  const latencies = pressed.map((t, i) => shown[i] - t).sort((a, b) => a - b);
  const figures = {
    keystrokes: KEYSTROKES,
    medianMs: round(percentile(latencies, 50)),
    p95Ms: round(percentile(latencies, 95)),
    maxMs: round(latencies.at(-1)!),
    lastKeyMs: round(shown[KEYSTROKES - 1] - pressed[KEYSTROKES - 1]),
  };
  bench.report(figures);
  await Promise.all([writer.context().close(), reader.context().close()]);
});

test("a 5,000-block body: time from the page's start to its first full render from the stored room", async ({ browser }) => {
  const bench = startBenchmark("editor first render");
  test.setTimeout(180_000);
  const room = await docId("Architecture overview");
  const filler = await openAs(browser, "demo@tessarune.test", room);
  await filler.evaluate((n) => (window as unknown as { harness: { fill: (n: number) => void } }).harness.fill(n), BLOCKS);
  // Stored once the server has the whole body.
  await expect.poll(async () => (await harness.standIn.collabText(room))?.split("\n").filter(Boolean).length, { timeout: 60_000 }).toBe(BLOCKS);
  await filler.context().close();
  await expect.poll(async () => (await harness.standIn.collabOpen())[room] ?? 0).toBe(0);

  const runs: number[] = [];
  const shownAt: number[] = [];
  const arrivedAt: number[] = [];
  for (let i = 0; i < 3; i++) {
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
        if (blocks.length >= n && blocks[n - 1].textContent === `Block ${n}`) w.rendered = performance.now();
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    }, BLOCKS);
    await page.goto(`${harness.url}/?room=${room}`);
    await expect.poll(() => page.evaluate(() => (window as unknown as { rendered?: number }).rendered ?? null), { timeout: 60_000 }).not.toBeNull();
    const times = await page.evaluate(() => {
      const w = window as unknown as { rendered: number; editorShown: number; bodyArrived: number };
      return { rendered: w.rendered, editorShown: w.editorShown, bodyArrived: w.bodyArrived };
    });
    runs.push(times.rendered);
    shownAt.push(times.editorShown);
    arrivedAt.push(times.bodyArrived);
    await context.close();
  }
  const sorted = [...runs].sort((a, b) => a - b);
  // Also per run: when the stored body arrived on the socket, and when the editor element first stood in the page.
  const figures = {
    blocks: BLOCKS, runsMs: runs.map(round), medianMs: round(sorted[1]), bodyArrivedMs: arrivedAt.map(round), editorShownMs: shownAt.map(round),
  };
  bench.report(figures);
});
