import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import type { LogEntry } from "../support/stand-in.ts";
import { spread, startBenchmark } from "../support/bench.ts";

// Drives the data layer's harness page against a stand-in of its own, so the
// transport, error rules and socket policy are seen as a browser sees them.

const SPACE = "5eed" + (21).toString(16).padStart(20, "0");
const DEMO = "demo@tessarune.test";

test.describe.configure({ mode: "serial" });

const harness = useHarness("data-layer");

const logOf = (since = 0, kind?: LogEntry["kind"]) => harness.standIn.log({ since, kind });
const operations = (log: LogEntry[], name: string) => log.filter((e) => e.kind === "graphql" && e.operation === name);

async function openHarness(page: Page, signedIn = true, pathname = "/") {
  if (signedIn) await harness.standIn.signInAs(page.context(), DEMO);
  await page.goto(harness.url + pathname);
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  if (signedIn) await expect(page.locator("#spaces li").first()).toBeVisible();
}

const run = (page: Page, name: string, variables: Record<string, unknown> = {}) =>
  page.evaluate(([n, v]) => (window as unknown as { harness: { run: (n: string, v: object) => Promise<unknown> } }).harness.run(n, v), [name, variables] as const);

// Whether the page's socket is in a back-off wait.
const socketWaiting = (page: Page) =>
  page.evaluate(() => (window as unknown as { harness: { socketWaiting: () => boolean } }).harness.socketWaiting());

test("an expired token gives exactly one refresh and one replay, without a toast", async ({ page }) => {
  await openHarness(page);
  const since = Date.now();
  await harness.standIn.expire("access");
  const outcome = (await run(page, "GetProjects")) as { data?: { getProjects: unknown[] }; error?: string };
  expect(outcome.error).toBeUndefined();
  expect(outcome.data?.getProjects.length).toBeGreaterThan(0);

  const log = await logOf(since);
  expect(operations(log, "RefreshToken")).toHaveLength(1);
  expect(operations(log, "GetProjects")).toHaveLength(2);
  await expect(page.locator("#toasts li")).toHaveCount(0);
});

test("two operations failing together share one refresh", async ({ page }) => {
  await openHarness(page);
  const since = Date.now();
  await harness.standIn.expire("access");
  // The refresh is held until the second failure has arrived too.
  await harness.standIn.hold({ operation: "RefreshToken", times: 1 });
  const release = (async () => {
    await expect.poll(async () => operations(await logOf(since), "GetMessages").length + operations(await logOf(since), "GetProjects").length).toBe(2);
    await expect.poll(() => harness.standIn.holding()).toEqual(["RefreshToken"]);
    await harness.standIn.release();
  })();
  const outcomes = (await page.evaluate((space) => {
    const h = (window as unknown as { harness: { run: (n: string, v: object) => Promise<{ error?: string }> } }).harness;
    return Promise.all([h.run("GetProjects", {}), h.run("GetMessages", { project: space })]);
  }, SPACE)) as { error?: string }[];
  await release;
  expect(outcomes.map((o) => o.error)).toEqual([undefined, undefined]);

  const log = await logOf(since);
  expect(operations(log, "RefreshToken")).toHaveLength(1);
  expect(operations(log, "GetProjects")).toHaveLength(2);
  expect(operations(log, "GetMessages")).toHaveLength(2);
  await expect(page.locator("#toasts li")).toHaveCount(0);
});

test("an expired answer that arrives after the refresh has finished replays without a second refresh", async ({ page }) => {
  const { spaces, privat } = harness.standIn.seedInfo;
  await openHarness(page);
  const since = Date.now();
  await harness.standIn.expire("access");
  // The first of these answers "expired" only after the others have had the session refreshed and replayed.
  await harness.standIn.hold({ operation: "GetMessages", times: 1 });
  const lists = [{ project: spaces.engineering }, { project: spaces.marketing }, { project: spaces.personal }, { privat }];
  const running = page.evaluate((variables) => {
    const h = (window as unknown as { harness: { run: (n: string, v: object) => Promise<{ error?: string }> } }).harness;
    return Promise.all([h.run("GetProjects", {}), ...variables.map((v) => h.run("GetMessages", v))]);
  }, lists) as Promise<{ error?: string }[]>;
  // Four first tries (one held) and the three others' replays.
  await expect.poll(async () => operations(await logOf(since), "GetMessages").length).toBe(7);
  expect(operations(await logOf(since), "RefreshToken")).toHaveLength(1);
  expect(await harness.standIn.release("GetMessages")).toBe(1);
  const outcomes = await running;
  expect(outcomes.map((o) => o.error)).toEqual([undefined, undefined, undefined, undefined, undefined]);

  const log = await logOf(since);
  expect(operations(log, "RefreshToken")).toHaveLength(1);
  expect(operations(log, "GetMessages")).toHaveLength(8);
});

test("two pages of one browser whose token expires together make one refresh; the other waits and replays", async ({ page, context }) => {
  await openHarness(page);
  const other = await context.newPage();
  await openHarness(other, false);
  await expect(other.locator("#spaces li").first()).toBeVisible();
  const since = Date.now();
  await harness.standIn.expire("access");
  // The refresh stays in flight until the other page's request has failed too.
  await harness.standIn.hold({ operation: "RefreshToken", times: 1 });
  const release = (async () => {
    await expect.poll(async () => operations(await logOf(since), "GetProjects").length).toBe(2);
    await expect.poll(() => harness.standIn.holding()).toEqual(["RefreshToken"]);
    await harness.standIn.release();
  })();
  const outcomes = (await Promise.all([run(page, "GetProjects"), run(other, "GetProjects")])) as { error?: string }[];
  await release;
  expect(outcomes.map((o) => o.error)).toEqual([undefined, undefined]);

  const log = await logOf(since);
  expect(operations(log, "RefreshToken")).toHaveLength(1);
  expect(operations(log, "GetProjects")).toHaveLength(4);
  for (const p of [page, other]) expect(new URL(p.url()).pathname).toBe("/");
});

test("No access token goes to /signin, except on meeting-room pages", async ({ page }) => {
  await openHarness(page);
  await page.evaluate(() => history.pushState(null, "", "/meetingroom/room-1"));
  await harness.standIn.fail("GetProjects", { message: "No access token" });
  // A page that gives up on its session clears the session cookies and starts loading /signin before the
  // answer reaches the caller; both are seen in the page as they happen, so nothing is left to wait for.
  await page.evaluate(() => {
    const w = window as unknown as { leaving: string[]; navigation: EventTarget };
    w.leaving = [];
    w.navigation.addEventListener("navigate", (e) => w.leaving.push(new URL((e as unknown as { destination: { url: string } }).destination.url).pathname));
  });
  const outcome = (await run(page, "GetProjects")) as { error?: string };
  expect(outcome.error).toContain("No access token");
  expect(await page.evaluate(() => (window as unknown as { leaving: string[] }).leaving)).toEqual([]);
  expect(await page.evaluate(() => document.cookie)).toContain("user=");
  expect(new URL(page.url()).pathname).toBe("/meetingroom/room-1");
  await expect(page.locator("#toasts li")).toHaveCount(0);

  await page.evaluate(() => history.pushState(null, "", "/"));
  await harness.standIn.fail("GetProjects", { message: "No access token" });
  void run(page, "GetProjects").catch(() => undefined);
  await page.waitForURL(`${harness.url}/signin`);
});

test("a transient getMessages failure is retried after 500 ms without a toast; other errors toast the server's text", async ({ page }) => {
  await openHarness(page);
  const since = Date.now();
  await harness.standIn.fail("getMessages", { message: "Temporary hiccup" });
  const outcome = (await run(page, "GetMessages", { project: SPACE })) as { error?: string };
  expect(outcome.error).toBeUndefined();
  const sent = operations(await logOf(since), "GetMessages");
  expect(sent).toHaveLength(2);
  expect(sent[1].t - sent[0].t).toBeGreaterThanOrEqual(500);
  await expect(page.locator("#toasts li")).toHaveCount(0);

  await harness.standIn.fail("GetProjects", { message: "Space limit reached for this team" });
  await run(page, "GetProjects");
  await expect(page.locator("#toasts li")).toHaveText(["Space limit reached for this team"]);
});

test("a request refused again is toasted again once its first toast has gone; the same text is never on screen twice", async ({ page }) => {
  await openHarness(page);
  const since = Date.now();
  await harness.standIn.fail("GetProjects", { message: "Boom", times: 3 });
  await run(page, "GetProjects");
  await expect(page.locator("#toasts li")).toHaveText(["Boom"]);
  // Refused again while its toast is still up: the same text is not shown twice.
  await run(page, "GetProjects");
  expect(operations(await logOf(since), "GetProjects").filter((e) => e.failed === "Boom")).toHaveLength(2);
  await expect(page.locator("#toasts li")).toHaveText(["Boom"]);
  await page.locator("#toasts li").getByRole("button", { name: "Close" }).click();
  await expect(page.locator("#toasts li")).toHaveCount(0);
  // Asked again and refused again: the person hears of it again.
  await run(page, "GetProjects");
  await expect(page.locator("#toasts li")).toHaveText(["Boom"]);
});

test("refused sockets are retried within the back-off bounds, a click wakes the wait, and a rename during the outage shows after reconnecting", async ({ page }) => {
  // The page's clock is ours and stands still unless moved: each wait is measured in the page's own time, not in
  // how busy the machine is. It is stopped before the page loads, at about the real time.
  const start = Date.now();
  await page.clock.install({ time: start - 60_000 });
  await page.clock.pauseAt(start);
  await openHarness(page);
  await expect.poll(async () => (await logOf(0, "ws-subscribe")).length).toBeGreaterThan(0);
  const waiting = () => socketWaiting(page);
  const refusals = async () => (await logOf(0, "ws-refused")).length;

  await harness.standIn.refuseSockets(true);
  await harness.standIn.dropSockets();
  // Each wait is its base plus up to a fifth more: no attempt a millisecond before the base, one by the top of the range.
  for (const [i, base] of [1000, 1000, 2000, 4000].entries()) {
    await expect.poll(waiting, `wait ${i} begins`).toBe(true);
    const before = await refusals();
    await page.clock.runFor(base - 1);
    expect(await waiting(), `wait ${i} still running before its base`).toBe(true);
    expect(await refusals()).toBe(before);
    await page.clock.runFor(Math.floor(base * 0.2) + 1);
    await expect.poll(refusals, `attempt after wait ${i}`).toBe(before + 1);
  }

  // The next wait is at least 8 s; a click starts the attempt with the page's clock standing still.
  await expect.poll(waiting).toBe(true);
  const beforeClick = await refusals();
  await page.locator("h1").click();
  await expect.poll(refusals).toBe(beforeClick + 1);

  await harness.standIn.change("Project", SPACE, { name: "Marketing renamed" });
  await harness.standIn.refuseSockets(false);
  await expect.poll(waiting).toBe(true);
  await page.clock.resume();
  await page.locator("h1").click();
  await expect(page.locator(`#spaces li[data-id='${SPACE}']`)).toHaveText("Marketing renamed");
});

test("a socket refused for an expired token refreshes the session, then connects again", async ({ page }) => {
  await openHarness(page);
  await expect.poll(async () => (await logOf(0, "ws-connect")).length).toBeGreaterThan(0);
  const since = Date.now();
  await harness.standIn.expire("access");
  await harness.standIn.dropSockets();
  await expect.poll(async () => (await logOf(since, "ws-connect")).length, { timeout: 10_000 }).toBeGreaterThan(0);
  const log = await logOf(since);
  const rejected = log.findIndex((e) => e.kind === "ws-rejected");
  const refreshed = log.findIndex((e) => e.kind === "graphql" && e.operation === "RefreshToken");
  const connected = log.findIndex((e) => e.kind === "ws-connect");
  expect(rejected).toBeGreaterThanOrEqual(0);
  expect(refreshed).toBeGreaterThan(rejected);
  expect(connected).toBeGreaterThan(refreshed);
});

// Longer than any wait of the socket's back-off (its 30 s ceiling plus a fifth) and its keep-alive.
const PAST_EVERY_SOCKET_WAIT = 40_000;

/**
 * Stops the page's clock before it loads and counts, in the page, the sockets it makes and how many are open:
 * an attempt started by a timer that `page.clock.runFor` fires is counted before the next evaluate returns.
 */
async function watchSockets(page: Page) {
  const start = Date.now();
  await page.clock.install({ time: start - 60_000 });
  await page.clock.pauseAt(start);
  await page.addInitScript(() => {
    const counts = { made: 0, open: 0 };
    (window as unknown as { sockets: typeof counts }).sockets = counts;
    const Native = window.WebSocket;
    window.WebSocket = class extends Native {
      constructor(...args: ConstructorParameters<typeof WebSocket>) {
        super(...args);
        counts.made++;
        counts.open++;
        this.addEventListener("close", () => counts.open--);
      }
    };
  });
  return () => page.evaluate(() => ({ ...(window as unknown as { sockets: { made: number; open: number } }).sockets }));
}

test("no socket is attempted without the cookie", async ({ page }) => {
  const sockets = await watchSockets(page);
  const seen: string[] = [];
  page.on("websocket", (ws) => seen.push(ws.url()));
  const since = Date.now();
  await openHarness(page, false);
  await page.clock.runFor(PAST_EVERY_SOCKET_WAIT);
  expect(await sockets()).toEqual({ made: 0, open: 0 });
  expect(await socketWaiting(page)).toBe(false);
  expect(seen).toEqual([]);
  const log = await logOf(since);
  expect(log.filter((e) => e.kind.startsWith("ws-"))).toEqual([]);
});

test("a dropped socket is not re-opened once the token cookie is gone", async ({ page, context }) => {
  const sockets = await watchSockets(page);
  await openHarness(page);
  await expect.poll(async () => (await logOf(0, "ws-connect")).length).toBeGreaterThan(0);
  const { made } = await sockets();
  expect(made).toBeGreaterThan(0);
  await context.clearCookies({ name: "ws-access-token" });
  const since = Date.now();
  await harness.standIn.dropSockets();
  // The page has seen the close, then its clock runs past every wait the back-off could choose.
  await expect.poll(async () => (await sockets()).open).toBe(0);
  await page.clock.runFor(PAST_EVERY_SOCKET_WAIT);
  expect(await sockets()).toEqual({ made, open: 0 });
  expect(await socketWaiting(page)).toBe(false);
  const attempts = (await logOf(since)).filter((e) => ["ws-connect", "ws-refused", "ws-rejected"].includes(e.kind));
  expect(attempts).toEqual([]);
});

test("cache benchmark: 10,000 records written, a 1,000-item list read back", async ({ page }) => {
  test.setTimeout(300_000);
  await openHarness(page, false);
  const bench = startBenchmark("cache benchmark");
  type Figures = { records: number; listed: number; writeMs: number; readMs: number; warmReadMs: number };
  const runs: Figures[] = [];
  // The first run warms the engine up.
  for (let run = 0; run <= 7; run++) runs.push((await page.evaluate(() => (window as unknown as { harness: { bench: () => unknown } }).harness.bench())) as Figures);
  for (const f of runs) {
    expect(f.records).toBe(10000);
    // Every 50th task is soft-deleted and hidden from the list read.
    expect(f.listed).toBe(980);
  }
  const kept = runs.slice(1);
  bench.report({
    records: 10000,
    writeMs: spread(kept.map((f) => f.writeMs)),
    readMs: spread(kept.map((f) => f.readMs)),
    warmReadMs: spread(kept.map((f) => f.warmReadMs)),
  });
});
