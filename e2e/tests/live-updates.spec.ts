import { expect as baseExpect, test as base, type APIRequestContext, type Page } from "@playwright/test";
import { test as appTest, expect as appExpect } from "../support/fixtures.ts";
import { useHarness } from "../support/harness.ts";
import type { StandIn } from "../support/stand-in.ts";
import { round, spread, startBenchmark, startProfile, startWorkMetrics } from "../support/bench.ts";

// The live-updates harness page (a board and a conversation read from the
// cache) runs against a stand-in of its own; the start-up prefetch is watched
// on the real client.

const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");
const ENGINEERING = seedId(20);
const PRIVAT = seedId(30);
const ALEX_EMAIL = "alex@tessarune.test";
const DEMO_EMAIL = "demo@tessarune.test";

// The harness's own stand-in, reset before each of its tests.
const test = base.extend<{ standIn: StandIn }>({
  standIn: async ({}, use) => use(harnessServer.standIn),
});
const expect = baseExpect;

// Served for the harness tests below only.
let harnessServer: ReturnType<typeof useHarness>;

test.describe("live updates on the harness page", () => {
  test.describe.configure({ mode: "serial" });

  harnessServer = useHarness("live-updates");

  // Counts synthesised tones: the message sound is two notes.
  async function countTones(page: Page) {
    await page.addInitScript(() => {
      const w = window as unknown as { __tones: number };
      w.__tones = 0;
      const original = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function (this: AudioContext) {
        w.__tones++;
        return original.call(this);
      };
    });
  }
  const tones = (page: Page) => page.evaluate(() => (window as unknown as { __tones: number }).__tones);

  async function openHarness(page: Page, standIn: StandIn) {
    await countTones(page);
    await standIn.signInAs(page.context(), DEMO_EMAIL);
    await page.goto(`${harnessServer.url}/?space=${ENGINEERING}&privat=${PRIVAT}`);
    await expect(page.locator("body[data-ready='1']")).toBeAttached();
    await expect(page.locator("[data-column]")).toHaveCount(4);
    await expect(page.getByTestId("task-row").first()).toBeVisible();
    // The subscriptions are open once the socket carries them.
    await expect.poll(async () => (await standIn.sockets()).subscriptions, { timeout: 10_000 }).toBeGreaterThanOrEqual(12);
  }

  const column = (page: Page, name: string) => page.locator(`[data-column][data-name="${name}"]`);
  const harness = <T>(page: Page, fn: string, ...args: unknown[]) =>
    page.evaluate(([f, a]) => (window as any).harness[f as string](...(a as unknown[])), [fn, args] as const) as Promise<T>;

  async function stateIds(standIn: StandIn): Promise<Record<string, string>> {
    const states = await standIn.records<{ id: string; value: string; project: string }>("StateProject");
    return Object.fromEntries(states.filter((s) => s.project === ENGINEERING).map((s) => [s.value, s.id]));
  }

  test("an optimistic row is replaced by the server's copy in one row, even when the push comes first", async ({ page, standIn }) => {
    await openHarness(page, standIn);
    const states = await stateIds(standIn);
    const todo = column(page, "To do");
    const before = await todo.getByTestId("task-row").count();

    await standIn.hold({ operation: "SetTask", times: 1 });
    const created = harness<{ id: string; error?: string }>(page, "createTask", "Ship the harness", states["To do"]);
    await expect(todo.getByText("Ship the harness")).toHaveCount(1);
    const id = await todo.getByText("Ship the harness").getAttribute("data-id");
    expect(id).toMatch(/^c[0-9a-z]{24}$/);
    await expect.poll(() => standIn.holding()).toEqual(["SetTask"]);

    // The server's copy arrives on the socket while the answer is still held back.
    await standIn.push("subTask", { id, name: "Ship the harness", project: ENGINEERING, stateProject: states["To do"], users: [], deletedAt: null });
    // Pushes are handled in order: once a later one shows, the page has handled the first.
    const other = (await standIn.records<{ id: string; name: string }>("Task")).find((t) => t.name === "Write API docs")!;
    await standIn.change("Task", other.id, { name: "Write the API docs" }, { field: "subTask" });
    await expect(todo.getByText("Write the API docs")).toBeVisible();
    await expect(todo.getByText("Ship the harness")).toHaveCount(1);

    expect(await standIn.release("SetTask")).toBe(1);
    const outcome = await created;
    expect(outcome).toEqual({ id });
    await expect(todo.getByTestId("task-row")).toHaveCount(before + 1);
    await expect(page.locator(`[data-testid=task-row][data-id="${id}"]`)).toHaveCount(1);
  });

  test('"Quota exceeded": the optimistic row disappears and a toast says so', async ({ page, standIn }) => {
    await openHarness(page, standIn);
    const states = await stateIds(standIn);
    await standIn.hold({ operation: "SetTask", times: 1 });
    await standIn.fail("SetTask", { message: "Quota exceeded" });
    const created = harness<{ error?: string }>(page, "createTask", "Too much", states["Review"]);
    await expect(column(page, "Review").getByText("Too much")).toBeVisible();
    await expect.poll(() => standIn.holding()).toEqual(["SetTask"]);
    await standIn.release();
    expect((await created).error).toContain("Quota exceeded");
    await expect(page.getByText("Too much")).toHaveCount(0);
    await expect(page.getByTestId("toast").filter({ hasText: "Quota exceeded" })).toBeVisible();
  });

  test("a task pushed with another state leaves its column and joins the other as its last item", async ({ page, standIn }) => {
    await openHarness(page, standIn);
    const states = await stateIds(standIn);
    const task = (await standIn.records<{ id: string; name: string }>("Task")).find((t) => t.name === "Fix login redirect loop")!;
    await expect(column(page, "To do").getByText(task.name)).toBeVisible();

    await standIn.change("Task", task.id, { stateProject: states["Review"] }, { field: "subTask" });
    await expect(column(page, "To do").getByText(task.name)).toHaveCount(0);
    await expect(column(page, "Review").getByTestId("task-row").last()).toHaveText(task.name);
  });

  test("a record pushed with deletedAt disappears everywhere and stays gone after a reload", async ({ page, standIn }) => {
    await openHarness(page, standIn);
    const task = (await standIn.records<{ id: string; name: string }>("Task")).find((t) => t.name === "Write API docs")!;
    await expect(page.getByText(task.name)).toBeVisible();

    await standIn.change("Task", task.id, { deletedAt: new Date().toISOString() }, { field: "subTask" });
    await expect(page.getByText(task.name)).toHaveCount(0);
    await standIn.change("Project", seedId(21), { deletedAt: new Date().toISOString() }, { field: "subProject" });
    await expect(page.locator(`#spaces li[data-id="${seedId(21)}"]`)).toHaveCount(0);

    await page.reload();
    await expect(page.locator("[data-column]")).toHaveCount(4);
    await expect(page.getByTestId("task-row").first()).toBeVisible();
    await expect(page.getByText(task.name)).toHaveCount(0);
    await expect(page.locator(`#spaces li[data-id="${seedId(21)}"]`)).toHaveCount(0);
  });

  async function alexSays(request: APIRequestContext, text: string) {
    const signin = await request.post(`${harnessServer.url}/__test/signin`, { data: { email: ALEX_EMAIL } });
    expect(signin.ok()).toBeTruthy();
    const body = JSON.stringify([{ type: "paragraph", content: [{ type: "text", text }], children: [] }]);
    const res = await request.post(`${harnessServer.url}/`, {
      data: {
        operationName: "SetMessage",
        query: "mutation SetMessage($body: String, $privat: ID, $type: String) { setMessage(body: $body, privat: $privat, type: $type) { id } }",
        variables: { body, privat: PRIVAT, type: "text" },
      },
    });
    expect((await res.json()).data?.setMessage?.id).toBeTruthy();
  }

  test("another member's message sounds and toasts with author and text; own and activity messages do neither", async ({ page, standIn, playwright }) => {
    await openHarness(page, standIn);
    const alex = await playwright.request.newContext();
    const toasts = page.getByTestId("toast");

    await alexSays(alex, "Pipeline is green");
    const toast = toasts.filter({ hasText: "Pipeline is green" });
    await expect(toast).toBeVisible();
    await expect(toast).toContainText("Alex Rivera: ");
    await expect(toast.getByRole("button", { name: "Open" })).toBeVisible();
    await expect.poll(() => tones(page)).toBe(2);
    await expect(page.getByTestId("message-row").first()).toContainText("Pipeline is green");

    await harness(page, "sendMessage", "My own words");
    await expect(page.getByTestId("message-row").first()).toContainText("My own words");
    // Activity notices come from the server itself: clients may send only text and files.
    const alexId = (await standIn.records<{ id: string; email: string }>("User")).find((u) => u.email === ALEX_EMAIL)!.id;
    const body = JSON.stringify([{ type: "paragraph", content: [{ type: "text", text: "Alex joined the call" }], children: [] }]);
    const notice = seedId(0xac71);
    await standIn.seed({
      Message: [{ id: notice, body, type: "Activity", author: alexId, privat: PRIVAT, project: null, task: null, meetingroom: null,
        file: null, entities: [], reactions: [], parentId: null, createdAt: new Date().toISOString() }],
    });
    await standIn.change("Message", notice, {}, { field: "subMessage" });
    await expect(page.getByTestId("message-row").first()).toContainText("Alex joined the call");
    // A message is written, sounded and toasted in one step, in the order pushed: once Alex's next message has
    // sounded and toasted, the own and activity messages before it have had their chance.
    await alexSays(alex, "Back to work");
    await expect(toasts.filter({ hasText: "Back to work" })).toBeVisible();
    await expect.poll(() => tones(page)).toBeGreaterThanOrEqual(4);
    expect(await tones(page)).toBe(4);
    await expect(toasts).toHaveCount(2);
    await expect(toasts.filter({ hasText: /My own words|Alex joined the call/ })).toHaveCount(0);
    await alex.dispose();
  });

  test("benchmark: 10,000 pushed task updates while the board is mounted", async ({ page, standIn }) => {
    // Benchmarks never fail on time: a loaded machine gets the time the work takes.
    test.setTimeout(900_000);
    await openHarness(page, standIn);
    const bench = startBenchmark("live task pushes benchmark");
    type Run = { count: number; rows: number; appliedMs: number; totalMs: number; frames: number[] };
    const runs: Run[] = [];
    const threadMs: number[] = [];
    for (let run = 0; run < 3; run++) {
      // With BENCH_PROFILE, the last run's profile: where the pushes' time goes.
      const profile = run === 2 ? await startProfile(page) : undefined;
      const work = await startWorkMetrics(page);
      const figures = await harness<Run>(page, "benchPushes", 10_000, 100);
      // The page's own CPU time: what a busy machine stretches far less than the wall time.
      threadMs.push((await work.stop()).ThreadTime);
      const profiled = await profile?.stop(25);
      if (profiled) console.log("live task pushes profile", JSON.stringify(profiled, null, 1));
      expect(figures.count).toBe(10_000);
      await expect(page.getByTestId("task-row")).toHaveCount(figures.rows);
      runs.push(figures);
    }
    const frames = runs.flatMap((r) => r.frames);
    bench.report({
      pushes: 10_000,
      burst: 100,
      appliedMs: spread(runs.map((r) => r.appliedMs)),
      mainThreadCpuMs: spread(threadMs),
      frameMs: spread(frames),
      longestFrameMs: round(Math.max(...frames)),
      framesOver100ms: frames.filter((f) => f > 100).length,
      framesOver50ms: frames.filter((f) => f > 50).length,
    });
  });
});

appTest("the start-up prefetch: stage 1 before the first paint, then +0, +100 and +3000 ms", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  // The page's own clock: when each query was sent and answered, and when the dashboard first showed.
  await page.addInitScript(() => {
    type Entry = { operation: string; variables: string; sent: number; answered?: number };
    const record = { queries: [] as Entry[], dashboard: 0 };
    (window as unknown as { __prefetch: typeof record }).__prefetch = record;
    const fetch0 = window.fetch.bind(window);
    window.fetch = async (input, init) => {
      let body: { operationName?: string; variables?: unknown; query?: string } | null = null;
      try {
        body = typeof init?.body === "string" ? JSON.parse(init.body) : null;
      } catch {
        body = null;
      }
      const name = body?.operationName;
      if (!name || !new RegExp(`\\bquery\\s+${name}\\b`).test(body?.query ?? "")) return fetch0(input, init);
      const entry: Entry = { operation: name, variables: JSON.stringify(body?.variables ?? {}), sent: performance.now() };
      record.queries.push(entry);
      const res = await fetch0(input, init);
      entry.answered = performance.now();
      return res;
    };
    new MutationObserver(() => {
      if (!record.dashboard && document.querySelector('[data-testid="dashboard"]')) record.dashboard = performance.now();
    }).observe(document, { subtree: true, childList: true });
  });
  type Entry = { operation: string; variables: string; sent: number; answered?: number };
  const read = () => page.evaluate(() => (window as unknown as { __prefetch: { queries: Entry[]; dashboard: number } }).__prefetch);
  await page.goto(`/${ENGINEERING}/docs`);
  await appExpect(page.getByTestId("dashboard")).toBeVisible();
  // Stage 4 asks for the meeting rooms from the cache (the side panel may have fetched them already),
  // then the histories one after another: the first history request marks the stage.
  const isHistory = (e: Entry) => e.operation === "GetMessages" || e.operation === "GetAiMessages";
  await appExpect.poll(async () => (await read()).queries.some(isHistory), { timeout: 30_000 }).toBe(true);
  const { queries: log, dashboard } = await read();
  const first = (name: string, vars?: Record<string, unknown>) =>
    log.find((e) => e.operation === name && (!vars || e.variables === JSON.stringify(vars)));

  const stage1 = ["GetUser", "GetTeam", "GetProjects", "GetUsers", "GetPrivats", "GetTasksChat", "GetWalls"].map((n) => first(n));
  for (const entry of stage1) appExpect(entry, "stage 1 request").toBeTruthy();
  const stage2 = ["GetAiConversations", "GetNotifications", "GetEvents", "GetVideocalls", "GetTeams"].map((n) => first(n)!);
  for (const entry of stage2) appExpect(entry, "stage 2 request").toBeTruthy();
  const stage3 = [first("GetFiles", {}), first("GetUsers", { project: ENGINEERING }), first("GetTags", { project: ENGINEERING })];
  for (const entry of stage3) appExpect(entry, "stage 3 request").toBeTruthy();
  appExpect(first("GetMeetingrooms"), "meeting rooms").toBeTruthy();
  const stage4 = log.find(isHistory)!;

  // Stage 1 is answered before the dashboard first shows; the stages' timers start right after its last
  // answer, in the same turn as the states' requests. Times are the page's own; a loaded machine may run
  // each stage late, never early.
  const end1 = Math.max(...stage1.map((e) => e!.answered!));
  appExpect(dashboard).toBeGreaterThan(0);
  appExpect(end1).toBeLessThanOrEqual(dashboard);
  appExpect(first("GetStatesProject")!.sent).toBeGreaterThanOrEqual(end1);
  appExpect(Math.min(...stage2.map((e) => e.sent))).toBeGreaterThanOrEqual(end1);
  // The shown space's screens may ask for its members and tags first; the whole workspace's files are
  // asked for by the +100 ms stage alone.
  appExpect(first("GetFiles", {})!.sent - end1).toBeGreaterThanOrEqual(100);
  appExpect(Math.max(...stage2.map((e) => e.sent), ...stage3.map((e) => e!.sent))).toBeLessThan(stage4.sent);
  appExpect(stage4.sent - end1).toBeGreaterThanOrEqual(3000);
});
