import { test, expect } from "../support/fixtures.ts";
import { TEST_WEB_DOMAIN } from "../support/stand-in.ts";
import type { Page } from "@playwright/test";

test.use({ timezoneId: "UTC", locale: "en-US" });

type TeamRecord = { id: string; name: string; url: string | null; onboarding?: Record<string, unknown> | null };

// The demo team has seen its welcome dialog, so nothing covers the page.
test.beforeEach(async ({ standIn, context }) => {
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

/** Marks the loaded page, so a later full page load shows as the mark's absence. */
const markPage = (page: Page) => page.evaluate(() => ((window as unknown as { __mark?: boolean }).__mark = true));
const pageMarked = (page: Page) => page.evaluate(() => !!(window as unknown as { __mark?: boolean }).__mark);

test("a new name saves without a page load; a new address is typed as a host label and loads the overview on it", async ({ page, standIn }) => {
  const demo = async () => (await standIn.records<TeamRecord>("Team")).find((t) => t.id === standIn.seedInfo.team)!;
  await page.goto("/overview/profile/team-settings");
  const update = page.getByTestId("team-update");
  await expect(page.getByTestId("team-name")).toHaveValue("Tessarune Demo", { timeout: 15_000 });
  await expect(update).toBeDisabled();

  await page.getByTestId("team-name").fill("Demo Crew");
  await expect(update).toBeEnabled();
  await markPage(page);
  await update.click();
  await expect.poll(async () => (await demo()).name).toBe("Demo Crew");
  await expect(update).toBeDisabled();
  expect(await pageMarked(page)).toBe(true);

  await page.getByTestId("team-url").fill("Demo Crew HQ!");
  await expect(page.getByTestId("team-url")).toHaveValue("demo-crew-hq");
  await update.click();
  await page.waitForURL(/\/overview$/);
  await expect.poll(async () => (await demo()).url).toBe("demo-crew-hq");
  await expect.poll(() => pageMarked(page)).toBe(false);
});

test("on the product's own hosts a new address lands on the team's new host, still signed in", async ({ standIn, standInHttpsUrl, playwright, launchOptions }) => {
  // Every name under the web domain reaches this worker's stand-in over HTTPS, as the product's hosts would.
  const port = new URL(standInHttpsUrl).port;
  const browser = await playwright.chromium.launch({
    ...launchOptions,
    args: [...(launchOptions.args ?? []), `--host-rules=MAP *.${TEST_WEB_DOMAIN} 127.0.0.1:${port}`],
  });
  try {
    const context = await browser.newContext({ ignoreHTTPSErrors: true, serviceWorkers: "block" });
    const page = await context.newPage();
    const host = (label: string) => `https://${label}.${TEST_WEB_DOMAIN}`;

    await page.goto(`${host("app")}/signin`);
    await page.getByPlaceholder("Enter your email").fill(standIn.seedInfo.demoEmail);
    await page.getByPlaceholder("Enter your password").fill(standIn.seedInfo.demoPassword);
    await page.getByRole("button", { name: "Sign In", exact: true }).click();
    await expect(page.getByTestId("dashboard")).toBeVisible({ timeout: 15_000 });
    expect(new URL(page.url()).origin).toBe(host("app"));

    await page.goto(`${host("app")}/overview/profile/team-settings?from=settings`);
    await expect(page.getByTestId("team-url")).toHaveValue("app", { timeout: 15_000 });
    // The test build must be made with VITE_WEB_DOMAIN=<TEST_WEB_DOMAIN> (scripts/test does).
    await expect(page.getByText(`.${TEST_WEB_DOMAIN}`, { exact: true })).toBeVisible();
    await page.getByTestId("team-url").fill("Demo Crew HQ");
    await page.getByTestId("team-update").click();

    await page.waitForURL(`${host("demo-crew-hq")}/overview?from=settings`, { timeout: 15_000 });
    await expect(page.getByTestId("dashboard")).toBeVisible({ timeout: 15_000 });
    expect((await context.cookies(host("demo-crew-hq"))).map((c) => c.name)).toContain("user");

    // The old host now only leads to the new one.
    await page.goto(`${host("app")}/overview`);
    await page.waitForURL(`${host("demo-crew-hq")}/`, { timeout: 15_000 });
    await expect(page.getByTestId("dashboard")).toBeVisible({ timeout: 15_000 });
  } finally {
    await browser.close();
  }
});

test("only an owner may change the team's address: a member's attempt is refused and the address stays", async ({ page, context, standIn }) => {
  await standIn.signInAs(context, "alex@tessarune.test");
  await page.goto("/overview/profile/team-settings");
  await expect(page.getByTestId("team-url")).toHaveValue("app", { timeout: 15_000 });
  await page.getByTestId("team-url").fill("alex");
  await page.getByTestId("team-update").click();
  await expect(page.getByTestId("toast").filter({ hasText: "Your role in this team does not allow this" })).toBeVisible();
  expect((await standIn.records<TeamRecord>("Team")).find((t) => t.id === standIn.seedInfo.team)!.url).toBe("app");
});
