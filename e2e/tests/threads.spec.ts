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

test("a message handed to the assistant is answered in its thread, streamed, for both members", async ({ browser, standIn }) => {
  test.setTimeout(60_000);
  // The answer's first words, then a pause until the test lets the rest come.
  const piece = (text: string) => ({ send: `data: ${JSON.stringify(text)}\n` });
  await standIn.brain({ parts: [piece("Task drafted: "), { hold: true }, piece("Switch the card colours.")] });
  const { dana, sam } = await bothInTheirChat(browser, standIn);

  const row = dana.getByTestId("messages").getByTestId("message-row").filter({ hasText: "Great, I'll switch them today." });
  await row.hover();
  await row.getByTestId("message-menu").click();
  await dana.getByRole("menuitem", { name: "Generate task with AI" }).click();

  // The request opens the message's thread; the answer grows there as it streams.
  const thread = dana.getByTestId("thread-view");
  await expect(thread.getByTestId("message-row").first()).toContainText("Great, I'll switch them today.");
  const request = thread.getByTestId("thread-replies").getByTestId("message-row").first();
  await expect(request).toContainText("@brain");
  await expect(request).toContainText("Create a task from the message below.");
  const answer = thread.getByTestId("thread-replies").getByTestId("message-row").filter({ hasText: "Task drafted:" });
  await expect(answer).toBeVisible({ timeout: 10_000 });
  await expect(answer).toContainText("Tessarune Brain");
  await expect(answer).not.toContainText("Switch the card colours.");
  await expect.poll(() => standIn.brainHolding()).toBe(1);
  await standIn.releaseBrain();
  await expect(answer).toContainText("Task drafted: Switch the card colours.", { timeout: 10_000 });
  await expect(thread.getByTestId("thread-count")).toHaveText("2 replies");

  // Sam sees the thread with the whole answer.
  const hint = sam.getByTestId("message-row").filter({ hasText: "Great, I'll switch them today." }).getByTestId("thread-hint");
  await expect(hint).toContainText("2 replies", { timeout: 10_000 });
  await hint.click();
  await expect(sam.getByTestId("thread-view").getByTestId("thread-replies")).toContainText("Task drafted: Switch the card colours.");
});

test("Reply in the toolbar opens the thread; Ask AI asks a new AI conversation with the recent messages", async ({ browser, standIn }) => {
  test.setTimeout(60_000);
  const { dana } = await bothInTheirChat(browser, standIn);
  const row = dana.getByTestId("messages").getByTestId("message-row").filter({ hasText: "Yes, after lunch." });
  await row.hover();
  await row.getByTestId("toolbar-reply").click();
  const thread = dana.getByTestId("thread-view");
  await expect(thread.getByTestId("thread-count")).toHaveText("0 replies");
  await typeIn(dana, thread, "First reply");
  await expect(thread.getByTestId("thread-count")).toHaveText("1 reply");
  await expect(row.getByTestId("thread-hint")).toContainText("1 reply");

  // A reply is edited in the thread's composer, not in the conversation's.
  const reply = thread.getByTestId("thread-replies").getByTestId("message-row").filter({ hasText: "First reply" });
  await reply.hover();
  await reply.getByTestId("message-menu").click();
  await dana.getByRole("menuitem", { name: "Edit" }).click();
  await expect(thread.getByTestId("edit-banner")).toBeVisible();
  await expect(dana.getByTestId("edit-banner")).toHaveCount(1);
  const editor = thread.getByTestId("composer-editor").locator("[contenteditable=true]");
  await expect(editor).toContainText("First reply");
  await editor.click();
  await dana.keyboard.press("End");
  await dana.keyboard.type(", edited");
  await dana.keyboard.press("Enter");
  await expect(thread.getByTestId("thread-replies")).toContainText("First reply, edited");

  await row.hover();
  await row.getByTestId("toolbar-ask-ai").click();
  await dana.getByRole("menuitem", { name: "Translate" }).click();
  // A new AI conversation opens and asks the built prompt, followed by the rows before the message.
  const question = dana.getByTestId("message-row").filter({ hasText: "Translate the text below into the most useful languages for my team." });
  await expect(question).toBeVisible({ timeout: 15_000 });
  await expect(question).toContainText("Text: Yes, after lunch.");
  await expect(question).toContainText("For context, here are the recent messages from this conversation:");
  await expect(question).toContainText("Sam: Can you look at the new card colours before the review?");
});

test("Reply in the drawer goes to the full-page conversation with the thread open", async ({ page, context, standIn }) => {
  test.setTimeout(60_000);
  await standIn.welcomeSeen();
  await standIn.signIn(context);
  await page.goto("/overview/tasks");
  await expect(page.getByRole("navigation", { name: "Sections" })).toBeVisible({ timeout: 30_000 });
  await page.waitForFunction(() => !!(window as any).__frame);
  const chat = standIn.seedInfo.privatSam;
  await page.evaluate((id) => (window as any).__frame.store.getState().setChat(id), chat);
  const panel = page.getByTestId("drawer-chat").getByTestId("chat-panel");
  const row = panel.getByTestId("message-row").filter({ hasText: "Yes, after lunch." });
  await expect(row).toBeVisible({ timeout: 15_000 });

  // The drawer's toolbar keeps Reply in the menu.
  await row.hover();
  await expect(row.getByTestId("toolbar-reply")).toHaveCount(0);
  await row.getByTestId("message-menu").click();
  await page.getByRole("menuitem", { name: "Reply" }).click();
  await expect(page).toHaveURL(new RegExp(`/chats/${chat}$`), { timeout: 15_000 });
  const thread = page.getByTestId("thread-view");
  await expect(thread.getByTestId("message-row").first()).toContainText("Yes, after lunch.");
  await expect(thread.getByTestId("thread-count")).toHaveText("0 replies");
});
