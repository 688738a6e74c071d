import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

const searches = async (standIn: StandIn) =>
  (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "GetSearch").map((e) => e.variables ?? {});

/** Opens the dashboard and the search dialog, then stops the page's clock: from there on the test moves it. */
async function openSearch(page: Page) {
  await page.clock.install();
  await page.goto("/overview");
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("topbar-search").click();
  await expect(page.locator("#search-modal")).toBeVisible();
  await expect(page.getByTestId("search-input")).toBeFocused();
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
}

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

test("typing is sent once it rests: one request with the whole text, results with the words in bold", async ({ page, standIn }) => {
  await openSearch(page);
  await standIn.clearLog();
  const input = page.getByTestId("search-input");
  await input.pressSequentially("rel");
  await page.clock.runFor(200);
  await input.pressSequentially("ease");
  // 299 ms after the last key: nothing asked yet, the placeholders show.
  await page.clock.runFor(299);
  await expect(page.getByTestId("search-loading")).toBeVisible();
  expect(await searches(standIn)).toEqual([]);
  await page.clock.runFor(1);

  await expect(page.getByTestId("search-result").first()).toBeVisible();
  expect(await searches(standIn)).toEqual([{ text: "release", filter: "All", startdate: null, enddate: null, space: null }]);
  const task = page.getByTestId("search-result").filter({ hasText: "Set up the release pipeline" });
  await expect(task.locator("b")).toHaveText(["release"]);
  await expect(task).toHaveAttribute("data-type", "Task");
  const count = await page.getByTestId("search-result").count();
  await expect(page.getByTestId("search-count")).toHaveText(`${count} results`);

  // The clear button empties both at once: the start view, and no further request.
  await page.getByTestId("search-clear-text").click();
  await expect(page.getByTestId("search-start")).toBeVisible();
  await page.clock.runFor(1000);
  expect(await searches(standIn)).toHaveLength(1);
});

test("a title holding markup shows as text, only the search words bold", async ({ page, standIn }) => {
  const title = `<img src=x onerror=window.__xss=1><i>Q4</i> plan`;
  await standIn.seed({ Task: [{ name: title, project: standIn.seedInfo.spaces.engineering, users: [], createdAt: new Date().toISOString() }] });
  await openSearch(page);
  await page.getByTestId("search-input").fill("q4 plan");
  await page.clock.runFor(300);

  const row = page.getByTestId("search-result");
  await expect(row).toHaveCount(1);
  await expect(page.getByTestId("search-count")).toHaveText("1 result");
  const shown = row.getByTestId("search-result-title");
  await expect(shown).toHaveText(title);
  await expect(shown.locator("b")).toHaveText(["Q4", "plan"]);
  await expect(shown.locator("img, i")).toHaveCount(0);
  expect(await page.evaluate(() => (window as unknown as { __xss?: number }).__xss)).toBeUndefined();
});

test("filters go to the server; arrows and Enter open a result, which closes the dialog", async ({ page, standIn }) => {
  await openSearch(page);
  await page.getByTestId("search-kind-Messages").click();
  await page.getByTestId("search-input").fill("card colours");
  await page.clock.runFor(300);
  await expect(page.getByTestId("search-result")).toHaveCount(1);
  await expect(page.getByTestId("search-result-source")).toHaveText("Private");
  expect((await searches(standIn)).at(-1)).toMatchObject({ text: "card colours", filter: "Messages" });

  // Tasks only: the subtask named after the same words.
  await page.getByTestId("search-kind-Tasks").click();
  await expect(page.getByTestId("search-result")).toHaveText([/Pick the card colours/]);
  await page.getByTestId("search-kind-All").click();
  await expect(page.getByTestId("search-result")).toHaveCount(2);

  // The newest first: the message, then the subtask; the arrows wrap around.
  const input = page.getByTestId("search-input");
  await input.press("ArrowDown");
  await expect(page.getByTestId("search-result").nth(1)).toHaveAttribute("aria-selected", "true");
  await input.press("ArrowDown");
  await expect(page.getByTestId("search-result").nth(0)).toHaveAttribute("aria-selected", "true");
  await input.press("Enter");
  await expect(page.locator("#search-modal")).toHaveCount(0);
  await expect(page).toHaveURL(new RegExp(`/chats/${standIn.seedInfo.privatSam}$`));
});

test("a failing search shows the server's message and the empty texts", async ({ page, standIn }) => {
  await standIn.fail("GetSearch", { message: "Search is resting" });
  await openSearch(page);
  await page.getByTestId("search-input").fill("release");
  await page.clock.runFor(300);
  await expect(page.getByTestId("toast")).toContainText("Search is resting");
  await expect(page.getByTestId("search-empty")).toContainText('No results found for "release"');
});

test("a chosen space goes with the request, and Clear sets every filter back", async ({ page, standIn }) => {
  const { marketing } = standIn.seedInfo.spaces;
  await openSearch(page);
  await page.getByTestId("search-kind-Tasks").click();
  await page.getByTestId("search-space").click();
  await page.getByRole("menuitem", { name: "Marketing" }).click();
  await expect(page.getByTestId("search-space")).toHaveText("MMarketing");
  await page.getByTestId("search-input").fill("the");
  await page.clock.runFor(300);
  await expect(page.getByTestId("search-result").first()).toBeVisible();
  expect((await searches(standIn)).at(-1)).toMatchObject({ text: "the", filter: "Task", space: marketing });
  await expect(page.getByTestId("search-result").first()).toContainText(/launch post|newsletter/i);

  await page.getByTestId("search-clear-filters").click();
  await expect(page.getByTestId("search-kind-All")).toHaveAttribute("aria-pressed", "true");
  await expect(page.getByTestId("search-clear-filters")).toHaveCount(0);
  await expect.poll(async () => (await searches(standIn)).at(-1)).toMatchObject({ text: "the", filter: "All", space: null });
});
