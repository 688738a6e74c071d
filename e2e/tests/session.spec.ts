import type { BrowserContext, Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import { SigninPage, WorkspacePage } from "../pages/app.ts";
import type { StandIn } from "../support/stand-in.ts";
import { watchSettling } from "../support/settle.ts";

/** Counts the main frame's navigations from now on. */
function countNavigations(page: Page): { readonly count: number } {
  const counter = { count: 0 };
  page.on("framenavigated", (frame) => {
    if (frame === page.mainFrame()) counter.count++;
  });
  return counter;
}

const cookieNames = async (context: BrowserContext) => (await context.cookies()).map((c) => c.name);

type Spoil = (standIn: StandIn, context: BrowserContext) => Promise<unknown>;

// A returning user whose session can no longer be refreshed, in each way it can come about.
const UNUSABLE_SESSIONS: [string, Spoil][] = [
  ["the refresh credential expired", (standIn) => standIn.expire("both")],
  ["the access token cookie missing", (_standIn, context) => context.clearCookies({ name: "access-token" })],
  ["the socket token cookie missing", (_standIn, context) => context.clearCookies({ name: "ws-access-token" })],
  ["the session revoked on the server", (standIn) => standIn.revoke()],
];

for (const [state, spoil] of UNUSABLE_SESSIONS) {
  test(`with ${state}, a returning user reaches the sign-in form and stays there`, async ({ page, context, standIn }) => {
    await standIn.signIn(context);
    await spoil(standIn, context);
    expect(await cookieNames(context)).toContain("user");
    const settling = await watchSettling(page);

    await page.goto("/");
    await expect(new SigninPage(page).root).toBeVisible({ timeout: 10_000 });
    expect(new URL(page.url()).pathname).toBe("/signin");
    expect(await cookieNames(context)).not.toContain("user");

    // Settled: the page no longer bounces between the sign-in page and the workspace.
    const navigations = countNavigations(page);
    expect(await settling.settle()).toEqual([]);
    expect(navigations.count).toBe(0);
    await expect(new SigninPage(page).root).toBeVisible();
  });
}

test.describe("the installed app's cached data", () => {
  test.beforeEach(async ({ page }) => {
    // Runs as an installed app, where the cache is kept in local storage.
    await page.addInitScript(() => Object.defineProperty(Navigator.prototype, "standalone", { get: () => true, configurable: true }));
  });
  const cachedCopies = (page: Page) =>
    page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith("tessarune-cache:")));

  test("of a session that expired is purged at the next start", async ({ page, context, standIn }) => {
    await standIn.signIn(context);
    await page.goto("/overview");
    await expect(new WorkspacePage(page).root).toBeVisible();
    await expect.poll(() => cachedCopies(page)).toHaveLength(1);

    await standIn.expire("both");
    await page.goto("/");
    await expect(new SigninPage(page).root).toBeVisible({ timeout: 10_000 });
    await expect.poll(() => cachedCopies(page)).toEqual([]);
  });
});
