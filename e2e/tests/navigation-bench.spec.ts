import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import { median, percentile as pct, round, spread, startBenchmark } from "../support/bench.ts";

// Benchmarks, not checks of speed: they print their figures and fail only when the page is wrong.
// Run: cd e2e && npx playwright test tests/navigation-bench.spec.ts


const WORDS = ["amber", "birch", "cedar", "dune", "ember", "fjord", "grove", "heath", "inlet", "juniper", "kelp"];
const id = (prefix: string, n: number) => prefix + n.toString(16).padStart(24 - prefix.length, "0");

test.describe("benchmark", () => {
  test.describe.configure({ timeout: 240_000 });

  test("search: keystroke to rendered results over 5,000 items", async ({ page, context, standIn }) => {
    const bench = startBenchmark("search benchmark");
    const { engineering } = standIn.seedInfo.spaces;
    const { alex } = standIn.seedInfo.users;
    const at = (n: number) => new Date(Date.UTC(2025, 0, 1) + n * 60_000).toISOString();
    const name = (n: number) => `${WORDS[n % WORDS.length]} item ${n}`;
    const body = (text: string) => JSON.stringify([{ id: "b", type: "paragraph", props: {}, content: [{ type: "text", text, styles: {} }], children: [] }]);
    await standIn.seed({
      Task: Array.from({ length: 2000 }, (_, n) => ({ id: id("be00", n), name: name(n), project: engineering, users: [], createdAt: at(n), isTemplate: false })),
      Wall: Array.from({ length: 1000 }, (_, n) => ({ id: id("be01", n), title: name(n), project: engineering, createdAt: at(n) })),
      File: Array.from({ length: 1000 }, (_, n) => ({ id: id("be02", n), name: `${name(n)}.txt`, project: engineering, createdAt: at(n) })),
      Message: Array.from({ length: 1000 }, (_, n) => ({ id: id("be03", n), body: body(name(n)), type: "text", author: alex, project: engineering, createdAt: at(n) })),
    });
    await standIn.signIn(context);
    await page.goto("/overview");
    await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
    await page.getByTestId("topbar-search").click();
    const input = page.getByTestId("search-input");
    await expect(input).toBeFocused();
    await page.evaluate(() => {
      const w = window as unknown as { __bench: { lastKey: number; sent?: number; answered?: number } };
      w.__bench = { lastKey: 0 };
      document.addEventListener("keydown", () => (w.__bench.lastKey = performance.now()), true);
      // When the search request leaves and when its answer is in, to split the time.
      const fetch0 = window.fetch.bind(window);
      window.fetch = async (input, init) => {
        const search = typeof init?.body === "string" && init.body.includes('"GetSearch"');
        if (search) w.__bench.sent = performance.now();
        const res = await fetch0(input, init);
        if (search) {
          const copy = res.clone();
          await copy.text();
          w.__bench.answered = performance.now();
        }
        return res;
      };
    });

    const totals: number[] = [];
    const waits: number[] = [];
    const servers: number[] = [];
    const renders: number[] = [];
    for (const word of [...WORDS, ...WORDS]) {
      // Watches for the results of this word: its first result's bold part is the word.
      await page.evaluate((word) => {
        const w = window as unknown as { __bench: { lastKey: number; result?: number } };
        delete w.__bench.result;
        const observer = new MutationObserver(() => {
          const bold = document.querySelector('[data-testid="search-result-title"] b');
          if (document.querySelector('[data-testid="search-count"]') && bold?.textContent?.toLowerCase() === word) {
            observer.disconnect();
            // The frame that shows them.
            requestAnimationFrame(() => (w.__bench.result = performance.now() - w.__bench.lastKey));
          }
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      }, word);
      await input.pressSequentially(word);
      await page.waitForFunction(() => (window as unknown as { __bench: { result?: number } }).__bench.result !== undefined, null, { timeout: 15_000 });
      const split = await page.evaluate(() => (window as unknown as { __bench: { result: number; lastKey: number; sent: number; answered: number } }).__bench);
      totals.push(split.result);
      waits.push(split.sent - split.lastKey);
      servers.push(split.answered - split.sent);
      renders.push(split.lastKey + split.result - split.answered);
      await expect(page.getByTestId("search-result")).toHaveCount(50);
      await page.getByTestId("search-clear-text").click();
      await expect(page.getByTestId("search-start")).toBeVisible();
    }
    const figures = {
      items: 5000,
      queries: totals.length,
      medianMs: round(median(totals)),
      medianKeyToRequestMs: round(median(waits)),
      medianRequestMs: round(median(servers)),
      medianAnswerToFrameMs: round(median(renders)),
      p90Ms: round(pct(totals, 90)),
      maxMs: round(Math.max(...totals)),
    };
    bench.report(figures);
  });

  /** Frame times while the list scrolls by `step` px each frame, `frames` times. */
  async function scrollFrames(page: Page, testId: string, frames = 150, step = 60) {
    return page.evaluate(
      ([testId, frames, step]) =>
        new Promise<number[]>((resolve) => {
          const el = document.querySelector(`[data-testid="${testId}"]`) as HTMLElement;
          const times: number[] = [];
          let last = performance.now();
          const tick = (now: number) => {
            times.push(now - last);
            last = now;
            if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1 || times.length > frames) el.scrollTop = 0;
            else el.scrollTop += step;
            if (times.length <= frames) requestAnimationFrame(tick);
            else resolve(times.slice(1));
          };
          requestAnimationFrame(tick);
        }),
      [testId, frames, step] as const,
    );
  }

  test("side panel: 500 spaces and 1,000 conversations, first render and scroll frames", async ({ page, context, standIn }) => {
    const { team, users } = standIn.seedInfo;
    const at = (n: number) => new Date(Date.UTC(2025, 0, 1) + n * 60_000).toISOString();
    await standIn.seed({
      Project: Array.from({ length: 500 }, (_, n) => ({ id: id("be10", n), name: `Space ${n}`, team, users: [users.demo, users.alex], position: 10 + n, isPersonal: false, color: "#0AC9EF" })),
      Privat: Array.from({ length: 1000 }, (_, n) => ({ id: id("be11", n), name: `Conversation ${n}`, users: [users.demo, users.alex], lastMessage: at(n) })),
    });
    await standIn.signIn(context);
    const bench = startBenchmark("side panel benchmark");
    // Records when the first row of each list is in the page, and how many space state lists are asked for.
    await page.addInitScript(() => {
      const marks: Record<string, number> = {};
      (window as unknown as { __marks: typeof marks }).__marks = marks;
      const states = { asked: 0, open: 0, mostOpen: 0 };
      (window as unknown as { __states: typeof states }).__states = states;
      const fetch0 = window.fetch.bind(window);
      window.fetch = async (input, init) => {
        const asking = typeof init?.body === "string" && init.body.includes('"GetStatesProject"');
        if (!asking) return fetch0(input, init);
        states.asked += 1;
        states.mostOpen = Math.max(states.mostOpen, ++states.open);
        try {
          const res = await fetch0(input, init);
          await res.clone().text();
          return res;
        } finally {
          states.open -= 1;
        }
      };
      new MutationObserver(() => {
        if (!marks.frame && document.querySelector('[data-testid="frame"]')) marks.frame = performance.now();
        if (!marks.space && document.querySelector('[data-testid="space-row"]')) marks.space = performance.now();
        if (!marks.chat && document.querySelector('[data-testid="chat-row"]')) marks.chat = performance.now();
      }).observe(document, { subtree: true, childList: true });
    });

    await page.goto("/overview");
    await expect(page.getByTestId("space-row").first()).toBeVisible({ timeout: 20_000 });
    const spaceMarks = await page.evaluate(() => (window as unknown as { __marks: { space: number; frame: number } }).__marks);
    // Only the rows near the visible ones are in the page.
    const spaceRows = await page.getByTestId("space-row").count();
    expect(spaceRows).toBeLessThan(100);
    const statesAtStart = await page.evaluate(() => ({ ...(window as unknown as { __states: { asked: number; mostOpen: number } }).__states }));
    const spaceFrames = await scrollFrames(page, "spaces-list");
    const statesAfterScroll = await page.evaluate(() => ({ ...(window as unknown as { __states: { asked: number; mostOpen: number } }).__states }));
    // The states of a space load as its row is shown, a few at a time: never one request per space at start-up.
    expect(statesAtStart.asked).toBeLessThan(100);
    expect(statesAfterScroll.mostOpen).toBeLessThanOrEqual(6);

    await page.goto("/chats?type=all");
    await expect(page.getByTestId("chat-row").first()).toBeVisible({ timeout: 20_000 });
    const chatMarks = await page.evaluate(() => (window as unknown as { __marks: { chat: number; frame: number } }).__marks);
    expect(await page.getByTestId("chat-row").count()).toBeLessThan(100);
    const chatFrames = await scrollFrames(page, "chat-rows");

    const figures = {
      spaces: 500,
      conversations: 1000,
      // From the page's start (the start-up data load included), and from the frame's first appearance.
      spacesFirstRowMs: round(spaceMarks.space),
      spacesFirstRowAfterFrameMs: round(spaceMarks.space - spaceMarks.frame),
      spacesRowsInPage: spaceRows,
      spacesScrollFrameMedianMs: round(median(spaceFrames)),
      spacesScrollFrameP95Ms: round(pct(spaceFrames, 95)),
      chatsFirstRowMs: round(chatMarks.chat),
      chatsFirstRowAfterFrameMs: round(chatMarks.chat - chatMarks.frame),
      chatsScrollFrameMedianMs: round(median(chatFrames)),
      chatsScrollFrameP95Ms: round(pct(chatFrames, 95)),
      stateListsAskedAtStart: statesAtStart.asked,
      stateListsAskedAfterScroll: statesAfterScroll.asked,
      stateListsMostInFlight: statesAfterScroll.mostOpen,
    };
    bench.report(figures);
  });

  test("side panel to board: clicking a space among 500 to its painted board of 2,000 tasks", async ({ page, context, standIn }) => {
    test.setTimeout(900_000);
    await page.setViewportSize({ width: 1920, height: 1080 });
    const { team, users, spaces } = standIn.seedInfo;
    const states = (await standIn.records<{ id: string; project: string; position: number }>("StateProject")).filter((s) => s.project === spaces.engineering);
    await standIn.seed({
      Project: Array.from({ length: 500 }, (_, n) => ({ id: id("be20", n), name: `Space ${n}`, team, users: [users.demo, users.alex], position: 10 + n, isPersonal: false, color: "#0AC9EF" })),
      Task: Array.from({ length: 2000 }, (_, n) => ({
        id: id("be21", n),
        name: `Board task ${n}`,
        project: spaces.engineering,
        stateProject: states[n % states.length].id,
        positionSection: n,
        users: [],
        isTemplate: false,
      })),
    });
    await standIn.signIn(context);
    await page.goto(`/${spaces.marketing}/tasks`);
    await expect(page.getByTestId("board")).toBeVisible({ timeout: 60_000 });
    const row = (name: string) =>
      page.getByTestId("space-row").filter({ has: page.locator("[id^='text-navigation-']").getByText(name, { exact: true }) }).first();

    // From the press on the space's row to the frame that shows every column of its board with its first cards.
    const timeSwitch = async (name: string, columns: number) => {
      await page.evaluate((columns) => {
        const w = window as unknown as { __switch: { pressed?: number; painted?: number } };
        w.__switch = {};
        document.addEventListener("pointerdown", () => (w.__switch.pressed = performance.now()), { capture: true, once: true });
        const shown = () => {
          const cols = [...document.querySelectorAll('[data-testid="column"]')];
          return cols.length === columns && cols.every((c) => c.querySelector('[data-testid="task-name"]')?.textContent?.startsWith("Board task"));
        };
        const observer = new MutationObserver(() => {
          if (!shown()) return;
          observer.disconnect();
          requestAnimationFrame(() => (w.__switch.painted = performance.now()));
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      }, columns);
      await row(name).click();
      await page.waitForFunction(() => (window as unknown as { __switch: { painted?: number } }).__switch.painted !== undefined, null, { timeout: 120_000 });
      return page.evaluate(() => {
        const s = (window as unknown as { __switch: { pressed: number; painted: number } }).__switch;
        return s.painted - s.pressed;
      });
    };

    const bench = startBenchmark("space to board benchmark");
    const first = await timeSwitch("Engineering", states.length);
    const again: number[] = [];
    for (let run = 0; run < 5; run++) {
      await row("Marketing").click();
      await expect(page).toHaveURL(new RegExp(`/${spaces.marketing}/tasks`));
      await expect(page.getByTestId("task-name").filter({ hasText: /^Board task/ })).toHaveCount(0);
      again.push(await timeSwitch("Engineering", states.length));
    }
    await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/tasks`));
    bench.report({ spaces: 503, tasks: 2000, columns: states.length, firstMs: Math.round(first), againMs: spread(again) });
  });
});
