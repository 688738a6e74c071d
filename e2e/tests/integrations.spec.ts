import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";

test.use({ timezoneId: "UTC", locale: "en-US" });

type Installation = { id: string; team: string; accountLogin: string; syncPrStatus: boolean | null };

const account = (page: Page, login: string) => page.getByTestId("github-installation").filter({ has: page.getByTestId("github-account").getByText(login, { exact: true }) });

// The demo team has seen its welcome dialog, so nothing covers the page. The installation window loads the whole
// client a second time, which takes its while on a small machine.
test.beforeEach(async ({ standIn }) => {
  test.slow();
  await standIn.welcomeSeen();
});

async function openIntegrations(page: Page) {
  await page.goto("/overview/profile/integrations");
  await expect(page.getByTestId("integrations-page")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("github-installation").first()).toBeVisible();
}

/** "Install App", then the account chosen on the stand-in's GitHub page; the installation window as it ends. */
async function installOn(page: Page, login: string) {
  const [popup] = await Promise.all([page.waitForEvent("popup"), page.getByTestId("github-install").click()]);
  await popup.getByTestId(`github-install-${login}`).click();
  return popup;
}

test("the owner connects a GitHub account in the installation window and sees its repositories", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openIntegrations(page);
  // The seeded organisation, its web repository linked to a space.
  await expect(account(page, "tessarune").getByTestId("github-repository")).toHaveText(["tessarune/web · Engineering", "tessarune/desktop"]);

  const popup = await installOn(page, "tessarune-labs");
  // Back on the product's page, the window closes itself.
  await popup.waitForEvent("close");
  const labs = account(page, "tessarune-labs");
  await expect(labs).toBeVisible();
  await expect(labs).toContainText("Organization");
  await expect(labs.getByTestId("github-repository")).toHaveText(["tessarune-labs/api", "tessarune-labs/docs", "tessarune-labs/site"]);
  const stored = (await standIn.records<Installation>("GithubInstallation")).find((g) => g.id === "41000001");
  expect(stored?.team).toBe(standIn.seedInfo.team);

  // An option goes to the server; disconnecting asks first.
  await labs.getByTestId("github-option-syncPrStatus").click();
  await expect.poll(async () => (await standIn.records<Installation>("GithubInstallation")).find((g) => g.id === "41000001")?.syncPrStatus).toBe(false);
  await labs.getByTestId("github-disconnect").click();
  await page.getByRole("dialog").getByRole("button", { name: "Disconnect", exact: true }).click();
  await expect(page.getByTestId("toast").filter({ hasText: "GitHub account disconnected successfully." })).toBeVisible();
  await expect(labs).toHaveCount(0);
  await expect(account(page, "tessarune")).toBeVisible();
});

test("in the desktop program the system browser, which has no session, connects the account and the page shows it at once", async ({ page, context, browser, standIn }) => {
  // The program's bridge, as far as this page needs it: addresses it is asked to open are kept.
  await page.addInitScript(() => {
    const w = window as unknown as { __TESSARUNE__: unknown; __opened: string[] };
    w.__opened = [];
    w.__TESSARUNE__ = {
      invoke: async (cmd: string, args: { url?: string }) => {
        if (cmd === "opener.open_url" && args.url) w.__opened.push(args.url);
        return null;
      },
      listen: async () => async () => undefined,
    };
  });
  await standIn.signIn(context);
  await openIntegrations(page);
  await page.getByTestId("github-install").click();
  const openedInBrowser = () => page.evaluate(() => (window as unknown as { __opened: string[] }).__opened);
  await expect.poll(openedInBrowser).toHaveLength(1);
  const [opened] = await openedInBrowser();
  expect(new URL(opened).pathname).toBe("/api/github/apps/tessarune/installations/select_target");

  // The system browser: a context of its own, signed in nowhere.
  const system = await browser.newContext();
  const github = await system.newPage();
  await github.goto(opened);
  await github.getByTestId("github-install-tessarune-labs").click();
  await expect(github.getByTestId("github-connected")).toContainText("GitHub is connected");
  await system.close();

  // The program's page shows it without being touched.
  await expect(account(page, "tessarune-labs").getByTestId("github-repository")).toHaveText(["tessarune-labs/api", "tessarune-labs/docs", "tessarune-labs/site"]);
  const stored = (await standIn.records<Installation>("GithubInstallation")).find((g) => g.id === "41000001");
  expect(stored?.team).toBe(standIn.seedInfo.team);
});

test("a member without the role is refused by the server, whose reason shows, and nothing is connected", async ({ page, context, standIn }) => {
  await standIn.signInAs(context, "alex@tessarune.test");
  await openIntegrations(page);
  const [popup] = await Promise.all([page.waitForEvent("popup"), page.getByTestId("github-install").click()]);
  // The server sends the window straight back: no state is issued, GitHub's page never shows.
  await expect(popup.getByTestId("integrations-page")).toBeVisible({ timeout: 15_000 });
  await expect(popup.getByTestId("toast").filter({ hasText: "Your role in this team does not allow this" })).toBeVisible();
  // Shown once, by the dashboard, whichever page mounts first.
  await expect(popup.getByTestId("toast")).toHaveCount(1);
  expect(new URL(popup.url()).search).toBe("");
  expect((await standIn.records<Installation>("GithubInstallation")).map((g) => g.accountLogin)).toEqual(["tessarune"]);
  expect(await standIn.records("GithubConnection")).toEqual([]);
});
