import { test, expect } from "../support/fixtures.ts";
import { AppPage, FailureView, MeetingRoomPage, SigninPage, WorkspacePage } from "../pages/app.ts";
import { watchSettling } from "../support/settle.ts";

// The screen whose code the chunk scenarios break: the sign-in page loads lazily on a signed-out visit.
const SIGNIN_CHUNK = "Signin";

test.describe("routes and guards", () => {
  test("a signed-out visit to /x?y=1 lands on /signin, replacing the history entry", async ({ page }) => {
    const app = new AppPage(page);
    // A page before it, so "back" has somewhere to go.
    await page.goto("/share/doc/first");
    await expect(page.getByTestId("share-doc")).toBeVisible();
    const before = await app.historyLength();
    await page.goto("/x?y=1");

    await expect(new SigninPage(page).root).toBeVisible();
    await expect(page).toHaveURL(/\/signin\?y=1$/);
    // One entry for the visit: the redirect replaced it instead of adding one.
    expect(await app.historyLength()).toBe(before + 1);

    await page.goBack();
    await expect(page).toHaveURL(/\/share\/doc\/first$/);
  });

  test("with the user cookie, /signin leads into the workspace", async ({ page, context, standIn }) => {
    await standIn.signIn(context);
    const cookies = await context.cookies();
    expect(cookies.find((c) => c.name === "user")?.httpOnly).toBe(false);
    const app = new AppPage(page);
    await page.goto("/meetingroom/first");
    await expect(new MeetingRoomPage(page).root).toBeVisible();
    const before = await app.historyLength();

    await page.goto("/signin?x=1");
    await expect(new WorkspacePage(page).root).toBeVisible();
    await expect(page).toHaveURL(/\/overview\?x=1$/);
    // Both redirects (/signin to /, / to /overview) replaced the entry.
    expect(await app.historyLength()).toBe(before + 1);
    await page.goBack();
    await expect(page).toHaveURL(/\/meetingroom\/first$/);
  });
});

test("the splash fades once the dashboard has painted", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  const app = new AppPage(page);
  await app.recordStartUp();
  await page.goto("/overview");

  await expect(new WorkspacePage(page).root).toBeVisible();
  await expect(app.splash).toHaveCount(0);
  const tl = await app.timeline();
  expect(tl.splashSeenAt, "the splash covered the start").not.toBeNull();
  expect(tl.dashboardAt).not.toBeNull();
  expect(tl.splashFadingAt).not.toBeNull();
  // The fade starts only after the dashboard is in the page, and the splash goes once the 0.4 s fade has run.
  expect(tl.splashFadingAt!).toBeGreaterThanOrEqual(tl.dashboardAt!);
  expect(tl.splashRemovedAt! - tl.splashFadingAt!).toBeGreaterThanOrEqual(350);
  expect(tl.dashboardPaintedAt!).toBeLessThanOrEqual(tl.splashRemovedAt!);
});

test.describe("code chunks that fail to load", () => {
  test("a failing chunk is fetched once more after 1 s, then the page reloads once", async ({ page }) => {
    const app = new AppPage(page);
    const loads = app.countLoads();
    // The first load's two attempts fail; after the reload the chunk is back.
    const chunk = await app.interceptChunk(SIGNIN_CHUNK, (n) => (n <= 2 ? "fail" : "serve"));

    await page.goto("/signin");
    await expect(new SigninPage(page).root).toBeVisible({ timeout: 10_000 });

    expect(chunk.requests).toHaveLength(3);
    const wait = chunk.requests[1] - chunk.requests[0];
    expect(wait).toBeGreaterThanOrEqual(950);
    expect(wait).toBeLessThan(2500);
    expect(loads.count).toBe(2);
  });

  test("a dashboard whose code never loads shows the failure view, and the splash fades from above it", async ({ page, context, standIn }) => {
    await standIn.signIn(context);
    const app = new AppPage(page);
    await app.interceptChunk("Dashboard", () => "fail");

    await page.goto("/overview");
    const failure = new FailureView(page);
    await expect(failure.root).toBeVisible({ timeout: 15_000 });
    await expect(app.splash).toHaveCount(0);
    await expect(failure.button).toBeEnabled();
  });

  test("a chunk gone for good ends on the failure view, with no reload loop", async ({ page }) => {
    const app = new AppPage(page);
    const loads = app.countLoads();
    const chunk = await app.interceptChunk(SIGNIN_CHUNK, () => "fail");
    const settling = await watchSettling(page);

    await page.goto("/signin");
    const failure = new FailureView(page);
    await expect(failure.root).toBeVisible({ timeout: 10_000 });
    await expect(failure.button).toBeEnabled();

    // Settled: no more reloads or fetches once every wait has run out.
    expect(await settling.settle()).toEqual([]);
    expect(loads.count).toBe(2);
    expect(chunk.requests).toHaveLength(4);
    await expect(failure.root).toBeVisible();
  });
});

test("an error of the start-up data load shows its toast once the workspace is on screen", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await standIn.fail("GetProjects", { message: "Spaces are being moved, try again soon" });
  await page.goto("/overview");

  await expect(new WorkspacePage(page).root).toBeVisible();
  await expect(page.getByTestId("toast").filter({ hasText: "Spaces are being moved, try again soon" })).toBeVisible();
  // It was the start-up load that failed, before anything was on screen.
  const asked = (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "GetProjects");
  expect(asked[0].failed).toBe("Spaces are being moved, try again soon");
});

test("/meetingroom/<id> renders at once, without the workspace prefetch", async ({ page, context, standIn }) => {
  // Signed in, so a workspace route would prefetch. Every API answer takes 20 s: a page that waited for one
  // could not show within the 10 s allowed here (a cold start takes a few seconds on its own).
  await standIn.signIn(context);
  await standIn.delay(20_000);
  const since = Date.now();

  const room = new MeetingRoomPage(page);
  await page.goto(`/meetingroom/${standIn.seedInfo.meetingroom}`, { waitUntil: "commit" });
  await expect(room.root).toBeVisible({ timeout: 10_000 });
  await expect(room.address).toHaveText(new RegExp(`/meetingroom/${standIn.seedInfo.meetingroom}$`));
  expect(Date.now() - since).toBeLessThan(10_000);

  const asked = (await standIn.log({ kind: "graphql", since })).map((e) => e.operation);
  // The room's own event card reads the members (its invitees' pictures); the rest is the workspace's start-up.
  const workspace = ["GetUser", "GetTeam", "GetProjects", "GetPrivats", "GetTasksChat", "GetTasksNew", "GetFiles", "GetWalls"];
  expect(asked.filter((op) => workspace.includes(op ?? ""))).toEqual([]);
});

test("in French a text shows in French, and a key missing from French shows its English text", async ({ page, context, standIn }) => {
  await standIn.change("User", standIn.seedInfo.users.demo, { language: "fr" });
  await standIn.signIn(context);
  const workspace = new WorkspacePage(page);

  await page.goto("/overview");
  await expect(workspace.root).toBeVisible();
  await expect(page.getByTestId("rail-tasks")).toHaveText("Tâches");
  // The search text of the top bar, and a label no table holds falls back to its English default.
  await expect(page.getByTestId("topbar-search")).toHaveText("Rechercher");
  await expect(page.getByTestId("rail-overview")).toHaveText("Home");
});
