import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";

// The one chat panel in its three places: the right drawer, the full page and inside the task dialog.

test.use({ viewport: { width: 1440, height: 900 }, locale: "en-US" });
test.slow();

type MessageRecord = { id: string; body: string; task?: string | null; privat?: string | null };
type FileRecord = { id: string; name: string; privat?: string | null };

test.beforeEach(async ({ context, standIn }) => {
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

async function openApp(page: Page, address = "/overview/tasks") {
  await page.goto(address);
  await expect(page.getByRole("navigation", { name: "Sections" })).toBeVisible({ timeout: 30_000 });
}

/** Opens a conversation in the right drawer, as a quick chat or the AI bar would. */
async function openInDrawer(page: Page, id: string) {
  await page.waitForFunction(() => !!(window as any).__frame);
  await page.evaluate((chat) => (window as any).__frame.store.getState().setChat(chat), id);
  const panel = page.getByTestId("drawer-chat").getByTestId("chat-panel");
  await expect(panel).toHaveAttribute("data-chat-id", id, { timeout: 15_000 });
  return panel;
}

/** Drags files from the desktop onto an element and drops them there. */
async function dropFiles(target: Locator, files: { name: string; type: string; text: string }[], release = true) {
  await target.evaluate(
    (el, [list, drop]) => {
      const transfer = new DataTransfer();
      for (const f of list as { name: string; type: string; text: string }[]) transfer.items.add(new File([f.text], f.name, { type: f.type }));
      el.dispatchEvent(new DragEvent("dragenter", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      el.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      if (drop) el.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    [files, release] as const,
  );
}

async function send(page: Page, scope: Locator, text: string) {
  await scope.getByTestId("composer-editor").locator("[contenteditable=true]").click();
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

test("a conversation opens in the right drawer and from there as the full page", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  await openApp(page);
  const panel = await openInDrawer(page, spaces.engineering);
  await expect(panel).toHaveAttribute("data-variant", "small");
  await expect(panel.getByTestId("chat-header-title")).toHaveText("Engineering");
  // Four faces of the space's members, the rest counted.
  await expect(panel.getByTestId("chat-member").first()).toBeVisible();
  await expect(panel.getByTestId("message-row").first()).toBeVisible();

  await panel.getByTestId("chat-full-page").click();
  await expect(page).toHaveURL(new RegExp(`/chats/${spaces.engineering}$`));
  const full = page.getByTestId("chat-page").getByTestId("chat-panel");
  await expect(full).toHaveAttribute("data-variant", "standard");
  await expect(full.getByTestId("message-row").first()).toBeVisible();
  // The full page has no panel header, and the drawer has closed.
  await expect(full.getByTestId("chat-header")).toHaveCount(0);
  await expect(page.getByTestId("slidebar")).toHaveAttribute("data-open", "false");
});

test("the task dialog's chat is titled Task Chat and sends into the task's conversation", async ({ page, standIn }) => {
  const taskId = (await standIn.records<MessageRecord>("Message")).find((m) => m.task)!.task!;
  await openApp(page, `/overview/tasks?t=${taskId}`);
  const chat = page.getByTestId("task-dialog").getByTestId("task-chat").getByTestId("chat-panel");
  await expect(chat).toHaveAttribute("data-variant", "inline", { timeout: 30_000 });
  await expect(chat.getByTestId("chat-header-title")).toHaveText("Task Chat");
  await expect(chat.getByTestId("message-row").filter({ hasText: "I can reproduce it with an expired session." })).toBeVisible();

  await send(page, chat, "Fixed on the branch, please check");
  await expect(chat.getByTestId("message-row").filter({ hasText: "Fixed on the branch, please check" })).toHaveCount(1);
  await expect
    .poll(async () => (await standIn.records<MessageRecord>("Message")).filter((m) => m.task === taskId && m.body.includes("Fixed on the branch")).length)
    .toBe(1);
});

test("a ?thread= address opens that thread beside the conversation and loses the parameter", async ({ page, standIn }) => {
  const { privatSam } = standIn.seedInfo;
  const parent = (await standIn.records<MessageRecord>("Message")).find((m) => m.privat === privatSam && m.body.includes("new card colours"))!;

  // An id that is no message of the conversation opens nothing and stays in the address.
  await openApp(page, `/chats/${privatSam}?thread=5eed00000000000000000fff`);
  await expect(page.getByTestId("chat-panel").getByTestId("message-row").first()).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("thread-view")).toHaveCount(0);
  await expect(page).toHaveURL(/\?thread=5eed00000000000000000fff$/);

  await page.goto(`/chats/${privatSam}?thread=${parent.id}`);
  const thread = page.getByTestId("thread-view");
  await expect(thread.getByTestId("message-row").first()).toContainText("Can you look at the new card colours", { timeout: 15_000 });
  await expect(thread.getByTestId("thread-replies")).toContainText("The green reads better than the teal.");
  await expect(page).toHaveURL(new RegExp(`/chats/${privatSam}$`));
});

test("deleting the open AI conversation from the switcher opens the next one", async ({ page, standIn }) => {
  const { aiConversation } = standIn.seedInfo;
  await openApp(page);
  const panel = await openInDrawer(page, aiConversation);
  await expect(panel.getByTestId("chat-header-title")).toHaveText("Release notes");

  await panel.getByTestId("ai-switcher").click();
  const menu = page.getByTestId("ai-switcher-menu");
  await expect(menu.getByTestId("ai-switcher-row")).toHaveText(["Sprint planning ideas", "Release notes"]);
  const open = menu.locator(`[data-testid="ai-switcher-row"][data-chat-id="${aiConversation}"]`);
  await expect(open).toHaveAttribute("data-current", "true");
  await open.hover();
  await open.getByTestId("ai-switcher-delete").click();

  const next = page.getByTestId("drawer-chat").getByTestId("chat-panel");
  await expect(next.getByTestId("chat-header-title")).toHaveText("Sprint planning ideas");
  await expect(next).not.toHaveAttribute("data-chat-id", aiConversation);
  await expect.poll(async () => (await standIn.records<{ id: string; deletedAt?: string | null }>("ConversationAi")).find((c) => c.id === aiConversation)?.deletedAt ?? null).not.toBeNull();
});

test("files dropped on an AI conversation are not uploaded; on a people's conversation they are", async ({ page, standIn }) => {
  const { aiConversation, privat } = standIn.seedInfo;
  const filesBefore = (await standIn.records<FileRecord>("File")).length;
  const notes = [{ name: "notes.txt", type: "text/plain", text: "hello" }];

  await openApp(page, `/chats/${aiConversation}?type=ai`);
  const ai = page.getByTestId("chat-panel");
  await expect(ai.getByTestId("message-row").first()).toBeVisible({ timeout: 15_000 });
  await dropFiles(ai, notes, false);
  await expect(page.getByTestId("drop-indicator")).toHaveText("AI chat does not support file uploads");
  await dropFiles(ai, notes);
  await expect(page.getByTestId("drop-indicator")).toHaveCount(0);

  // The same drop on a people's conversation uploads and posts the file: the AI conversation's silence is its refusal.
  await page.goto(`/chats/${privat}`);
  const people = page.getByTestId("chat-panel");
  await expect(people.getByTestId("message-row").first()).toBeVisible({ timeout: 15_000 });
  await dropFiles(people, notes);
  await expect(people.getByTestId("message-file").filter({ hasText: "notes.txt" }).or(people.getByText("📁 Shared a File"))).toHaveCount(1, { timeout: 15_000 });
  // The sender sees the file's row while it is still being uploaded and registered.
  await expect.poll(async () => (await standIn.records<FileRecord>("File")).filter((f) => f.name === "notes.txt" && f.privat === privat)).toHaveLength(1);
  expect((await standIn.records<FileRecord>("File")).length).toBe(filesBefore + 1);
});

test("an AI bar answer moved to the drawer goes back to the bar from the panel's header", async ({ page, standIn }) => {
  await standIn.brain({ script: "text", text: "The board review is the next step." });
  await openApp(page);
  await expect(page.getByTestId("ai-bar")).toBeVisible();
  await page.keyboard.press("Control+k");
  const input = page.getByTestId("ai-bar").getByRole("textbox");
  await expect(input).toBeFocused();
  await input.fill("What comes next?");
  await input.press("Enter");
  const bubble = page.getByTestId("ai-bar-bubble");
  await expect(bubble).toHaveAttribute("data-state", "done", { timeout: 15_000 });

  await page.getByTestId("ai-bar-panel").click();
  const panel = page.getByTestId("drawer-chat").getByTestId("chat-panel");
  await expect(panel).toHaveAttribute("data-kind", "ai", { timeout: 15_000 });
  await expect(bubble).toHaveCount(0);
  await panel.getByTestId("chat-return-to-bar").click();
  await expect(page.getByTestId("slidebar")).toHaveAttribute("data-open", "false");
  await expect(bubble).toBeVisible();
  await expect(bubble.getByTestId("ai-bar-question")).toHaveText("What comes next?");
});

test("an open thread closes the calendar drawer, and closes itself when the page moves to another conversation", async ({ page, standIn }) => {
  const { privatSam, privat } = standIn.seedInfo;
  await openApp(page, `/chats/${privatSam}`);
  const hint = page.getByTestId("chat-panel").getByTestId("message-row").filter({ hasText: "Can you look at the new card colours" }).getByTestId("thread-hint");
  await expect(hint).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("topbar-calendar").click();
  await expect(page.getByTestId("slidebar")).toHaveAttribute("data-open", "true");

  await hint.click();
  await expect(page.getByTestId("thread-view")).toBeVisible();
  await expect(page.getByTestId("slidebar")).toHaveAttribute("data-open", "false");

  await page.locator(`[data-testid="quick-chat"][data-chat="${privat}"]`).click();
  await expect(page).toHaveURL(new RegExp(`/chats/${privat}$`));
  await expect(page.getByTestId("chat-panel")).toHaveAttribute("data-chat-id", privat);
  await expect(page.getByTestId("thread-view")).toHaveCount(0);
  await page.goBack();
  await expect(page.getByTestId("chat-panel")).toHaveAttribute("data-chat-id", privatSam);
  await expect(page.getByTestId("chat-panel").getByTestId("message-row").first()).toBeVisible();
  await expect(page.getByTestId("thread-view")).toHaveCount(0);
});
