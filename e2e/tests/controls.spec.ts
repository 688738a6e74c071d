import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";

async function open(page: Page, path: string) {
  await page.goto(path);
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
}

const storeModal = (page: Page) =>
  page.evaluate(() => (window as unknown as { __frame: { store: { getState: () => { modal?: { type: string; file?: unknown } } } } }).__frame.store.getState().modal ?? null);

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

test("the switcher lists the user's teams with the current one checked, from the rail and from the panel", async ({ page }) => {
  await open(page, "/overview");
  await page.getByTestId("team-switcher").click();
  const entries = page.getByTestId("team-entry");
  await expect(entries).toHaveText(["Tessarune Demo", "Tessarune Labs"]);
  await expect(entries.filter({ hasText: "Tessarune Demo" })).toHaveAttribute("data-current", "true");
  await expect(page.getByTestId("team-create")).toHaveText("Create New Team");
  await page.keyboard.press("Escape");
  await page.getByTestId("panel-team-name").click();
  await expect(page.getByTestId("team-settings")).toBeVisible();
  await page.getByTestId("team-settings").click();
  await expect(page).toHaveURL(/\/overview\/profile\/team-settings$/);
});

test("the title names the place: all spaces, a space with its members, a conversation that leads to its task", async ({ page, standIn }) => {
  const { engineering, personal } = standIn.seedInfo.spaces;
  await open(page, "/overview");
  await expect(page.getByTestId("topbar-title-all")).toHaveText("All Spaces");

  await open(page, `/${engineering}/docs`);
  await expect(page.getByTestId("topbar-title-name")).toHaveText("Engineering");
  await expect(page.getByTestId("title-faces").locator("span[data-radix-avatar], span").first()).toBeVisible();
  await expect(page.getByTestId("rail-invite")).toBeVisible();
  await open(page, `/${personal}/tasks`);
  await expect(page.getByTestId("rail-invite")).toHaveCount(0);

  // The task's conversation: its title opens the task, the address stays.
  const tasks = await standIn.records<{ id: string; name: string }>("Task");
  const task = tasks.find((t) => t.name === "Fix login redirect loop")!;
  await open(page, `/chats/${task.id}`);
  await page.getByTestId("topbar-title-chat").click();
  expect(await storeModal(page)).toEqual({ type: "task", file: { id: task.id } });
  await expect(page).toHaveURL(new RegExp(`/chats/${task.id}$`));
});

test("the invite button asks to invite into the route's space, or into the team on all spaces", async ({ page, standIn }) => {
  await open(page, `/${standIn.seedInfo.spaces.engineering}`);
  await page.getByTestId("rail-invite").click();
  expect(await storeModal(page)).toEqual({ type: "inviteUser", file: standIn.seedInfo.spaces.engineering });
  await open(page, "/overview");
  await page.getByTestId("rail-invite").click();
  expect(await storeModal(page)).toEqual({ type: "inviteUser" });
});

test("the phone dialog shows the app and closes on Escape", async ({ page }) => {
  await open(page, "/overview");
  await page.getByTestId("topbar-phone").click();
  const dialog = page.locator("#phone-modal");
  await expect(dialog).toContainText("Download the App");
  await expect(dialog).toContainText("Scan the QR code with your phone camera to get the app.");
  for (const img of await dialog.locator("img").all()) expect(await img.evaluate((el: HTMLImageElement) => el.complete && el.naturalWidth > 0)).toBe(true);
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  expect(await storeModal(page)).toBeNull();
});

test("logging out signs out on the server, empties the kept data and ends on the sign-in page", async ({ page, standIn }) => {
  await open(page, "/overview");
  await expect(page.getByTestId("space-row").first()).toBeVisible();
  const keptCopies = () => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("tessarune-cache:")));
  // The installed app keeps a copy of the workspace in the browser; this page gets one as it would.
  await page.evaluate(() => localStorage.setItem("tessarune-cache:dana:demo", JSON.stringify({ ROOT_QUERY: {} })));
  await standIn.clearLog();
  // The demo user has unread messages: the title counts them.
  await expect(page).toHaveTitle(/^\(\d+\) Tessarune - /, { timeout: 15_000 });
  await page.getByTestId("topbar-account").click();
  await expect(page.getByTestId("account-name")).toHaveText("Dana Demo");
  await page.getByTestId("account-logout").click();
  await expect(page).toHaveURL(/\/signin$/);
  // Signed out, nothing is counted any more.
  await expect(page).toHaveTitle("Tessarune - All in one platform for your team and your work");
  expect((await standIn.log({ kind: "graphql" })).map((e) => e.operation)).toContain("Logout");
  // Nothing of the account stays in the browser (the sign-in page may still be loading).
  await page.waitForLoadState();
  await expect.poll(keptCopies).toEqual([]);
  await expect(page.getByTestId("frame")).toHaveCount(0);
});
