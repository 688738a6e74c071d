import type { Browser, Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

// Threads of a conversation: reactions and replies inside them, seen by the other member.

const SAM_EMAIL = "sam@tessarune.test";

async function openChat(page: Page, id: string) {
  await page.goto(`/chats/${id}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("message-row").first()).toBeVisible();
}

async function pageAs(browser: Browser, standIn: StandIn, email?: string) {
  const context = await browser.newContext();
  if (email) await standIn.signInAs(context, email);
  else await standIn.signIn(context);
  return context.newPage();
}

/** Dana and Sam, each in a browser of their own, in their private conversation (which holds a thread). */
async function bothInTheirChat(browser: Browser, standIn: StandIn) {
  await standIn.welcomeSeen();
  const dana = await pageAs(browser, standIn);
  const sam = await pageAs(browser, standIn, SAM_EMAIL);
  await openChat(dana, standIn.seedInfo.privatSam);
  await openChat(sam, standIn.seedInfo.privatSam);
  return { dana, sam };
}

async function typeIn(page: Page, scope: ReturnType<Page["getByTestId"]>, text: string) {
  await scope.getByTestId("composer-editor").locator("[contenteditable=true]").click();
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

const PARENT = "Can you look at the new card colours";

test("a reaction and a reply in a thread reach the other member", async ({ browser, standIn }) => {
  test.setTimeout(60_000);
  const { dana, sam } = await bothInTheirChat(browser, standIn);
  const hint = (page: Page) => page.getByTestId("message-row").filter({ hasText: PARENT }).getByTestId("thread-hint");

  await hint(dana).click();
  const thread = dana.getByTestId("thread-view");
  await expect(thread.getByTestId("message-row").first()).toContainText(PARENT);
  await expect(thread.getByTestId("thread-count")).toHaveText("1 reply");
  await expect(thread.getByTestId("thread-replies")).toContainText("The green reads better than the teal.");
  // In the thread the parent has no thread hint of its own.
  await expect(thread.getByTestId("thread-hint")).toHaveCount(0);

  // A reaction on the parent inside the thread is the message's reaction everywhere.
  const parentRow = thread.getByTestId("message-row").first();
  await parentRow.hover();
  await parentRow.getByRole("button", { name: "Heart" }).click();
  await expect(parentRow.getByTestId("reaction").filter({ hasText: "❤️" })).toHaveText("❤️1");
  const samsParent = sam.getByTestId("message-row").filter({ hasText: PARENT });
  await expect(samsParent.getByTestId("reaction").filter({ hasText: "❤️" })).toHaveText("❤️1", { timeout: 10_000 });

  await hint(sam).click();
  const samsThread = sam.getByTestId("thread-view");
  await expect(samsThread.getByTestId("thread-count")).toHaveText("1 reply");

  await typeIn(dana, thread, "Switching to green now");
  await expect(thread.getByTestId("thread-replies")).toContainText("Switching to green now");
  await expect(thread.getByTestId("thread-count")).toHaveText("2 replies");
  // A reply stays out of the main list.
  await expect(dana.getByTestId("messages").getByText("Switching to green now")).toHaveCount(0);

  await expect(samsThread.getByTestId("thread-replies")).toContainText("Switching to green now", { timeout: 10_000 });
  await expect(samsThread.getByTestId("thread-count")).toHaveText("2 replies");
  await expect(hint(sam)).toContainText("2 replies");

  await thread.getByTestId("thread-close").click();
  await expect(thread).toHaveCount(0);
});
