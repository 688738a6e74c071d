import type { Browser, BrowserContext, Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import { editorOf } from "../support/editor-page.ts";
import type { StandIn } from "../support/stand-in.ts";

const ALEX_EMAIL = "alex@tessarune.test";

async function openChat(page: Page, id: string) {
  await page.goto(`/chats/${id}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("message-row").first()).toBeVisible();
}

// The members' browsers a test opens; closed after it, so their pages do not go on working through the next test.
const opened: BrowserContext[] = [];
test.afterEach(async () => {
  await Promise.all(opened.splice(0).map((context) => context.close()));
});

async function contextAs(browser: Browser, standIn: StandIn, email?: string) {
  const context = await browser.newContext();
  opened.push(context);
  if (email) await standIn.signInAs(context, email);
  else await standIn.signIn(context);
  return context;
}

/** Dana and Alex, each in a browser of their own, both in their private conversation. */
async function bothInTheirChat(browser: Browser, standIn: StandIn) {
  const dana = await (await contextAs(browser, standIn)).newPage();
  const alex = await (await contextAs(browser, standIn, ALEX_EMAIL)).newPage();
  await openChat(dana, standIn.seedInfo.privat);
  await openChat(alex, standIn.seedInfo.privat);
  return { dana, alex };
}

async function type(page: Page, text: string) {
  const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
  await editor.click();
  await page.keyboard.type(text);
}

test("a message shows at once for its sender and arrives for the other member", async ({ browser, standIn }) => {
  const { dana, alex } = await bothInTheirChat(browser, standIn);

  await type(dana, "Lunch at <b>noon</b>?");
  await dana.keyboard.press("Enter");
  const sent = dana.getByTestId("message-row").filter({ hasText: "Lunch at <b>noon</b>?" });
  await expect(sent).toHaveCount(1);
  await expect(sent.locator("b")).toHaveCount(0);
  // The composer is empty again, ready for the next message.
  await expect(dana.getByTestId("send-message")).not.toHaveAttribute("data-ready", "true");

  const arrived = alex.getByTestId("message-row").filter({ hasText: "Lunch at <b>noon</b>?" });
  await expect(arrived).toHaveCount(1, { timeout: 10_000 });
  await expect(arrived.locator("b")).toHaveCount(0);
});

test("a mention notifies its member", async ({ browser, standIn }) => {
  const dana = await (await contextAs(browser, standIn)).newPage();
  const alex = await (await contextAs(browser, standIn, ALEX_EMAIL)).newPage();
  await openChat(dana, standIn.seedInfo.privat);
  // Alex is elsewhere in the workspace, not in the conversation.
  await alex.goto("/");
  await expect(alex.getByRole("navigation", { name: "Sections" })).toBeVisible({ timeout: 15_000 });

  await type(dana, "Heads up @Al");
  await dana.getByRole("option", { name: /Alex Rivera/ }).click();
  await dana.keyboard.type("please review");
  await dana.keyboard.press("Enter");
  await expect(dana.getByTestId("message-row").filter({ hasText: "Heads up" }).locator("[data-mention='user']")).toHaveText("@Alex Rivera");

  // The named member hears of it at once, with the mention in the text...
  const toast = alex.getByTestId("toast").filter({ hasText: "@Alex Rivera please review" });
  await expect(toast).toBeVisible({ timeout: 10_000 });
  await expect(toast).toContainText("Dana Demo: ");
  // ...and finds it among their notifications, from Dana, about this conversation.
  const notifications = async () => {
    const res = await alex.request.post(new URL("/", alex.url()).href, {
      data: { query: "{ getNotifications { type author { id } privat { id } } }" },
    });
    return ((await res.json()).data?.getNotifications ?? []).filter((n: { type: string }) => n.type === "mentions");
  };
  await expect.poll(notifications).toEqual([{ type: "mentions", author: { id: standIn.seedInfo.users.demo }, privat: { id: standIn.seedInfo.privat } }]);
});

test("an AI conversation's composer asks about the chosen space, with deep thinking", async ({ page, context, standIn }) => {
  const { aiConversation, spaces } = standIn.seedInfo;
  await standIn.signIn(context);
  await openChat(page, aiConversation);
  // Only the assistant's controls: no attachments, stories, calls, mentions or settings here.
  for (const name of ["Attach files", "New Story", "Start video call", "Mention (@)", "Chat settings"]) {
    await expect(page.getByRole("button", { name })).toHaveCount(0);
  }
  await standIn.brain({ script: "text", text: "Short." });
  const picker = page.getByTestId("ai-space-picker");
  await expect(picker).toHaveText("All spaces");
  await picker.click();
  await page.getByRole("menuitem", { name: "Engineering" }).click();
  await expect(picker).toHaveText("Engineering");
  await page.getByTestId("deep-thinking").click();
  await expect(page.getByTestId("deep-thinking")).toHaveAttribute("aria-pressed", "true");

  const since = Date.now();
  await type(page, "What is late?");
  await page.keyboard.press("Enter");
  const asked = async () => (await standIn.log({ kind: "rest", since })).filter((e) => e.path === "/api/brain").map((e) => e.variables);
  await expect.poll(asked).toEqual([{ message: "What is late?", conversation: aiConversation, spaceId: spaces.engineering, deepThiking: true }]);
});

test("the chat settings hide and show activity messages, and the choice stays on this device", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  // A task's conversation, where a move on the board is noted as activity.
  await page.getByTestId("chat-list").getByRole("button", { name: "Fix login redirect loop" }).click();
  const activity = page.getByTestId("message-row").filter({ hasText: "moved this task to In progress" });
  await expect(activity).toHaveCount(1);

  await page.getByTestId("chat-settings").click();
  // Dana is assigned to the task, so she follows it and cannot stop.
  await expect(page.getByTestId("follow-task-switch")).toBeDisabled();
  await expect(page.getByTestId("follow-task-switch")).toHaveAttribute("aria-checked", "true");
  await page.getByTestId("activity-switch").click();
  await expect(activity).toHaveCount(0);
  await expect(page.getByTestId("message-row").filter({ hasText: "I can reproduce it" })).toHaveCount(1);

  await page.reload();
  await expect(page.getByTestId("message-row").filter({ hasText: "I can reproduce it" })).toHaveCount(1, { timeout: 15_000 });
  await expect(activity).toHaveCount(0);
  await page.getByTestId("chat-settings").click();
  await expect(page.getByTestId("activity-switch")).toHaveAttribute("aria-checked", "false");
  await page.getByTestId("activity-switch").click();
  await expect(activity).toHaveCount(1);
});

test("a reaction shows for both members, and each takes back only their own, live on the other's screen", async ({ browser, standIn }) => {
  // Two members' pages and a reload, each a cold start of the app: slow on a loaded machine.
  test.slow();
  const { dana, alex } = await bothInTheirChat(browser, standIn);
  const last = (page: Page) => page.getByTestId("message-row").last();
  const thumbs = (page: Page) => last(page).getByTestId("reaction").filter({ hasText: "👍" });

  await last(dana).hover();
  await last(dana).getByRole("button", { name: "Thumbs up" }).click();
  await expect(thumbs(dana)).toHaveText("👍1");
  await expect(thumbs(dana)).toHaveAttribute("aria-pressed", "true");
  // It arrives for Alex, who adds his own through the pill.
  await expect(thumbs(alex)).toHaveText("👍1", { timeout: 10_000 });
  await expect(thumbs(alex)).toHaveAttribute("aria-pressed", "false");
  await thumbs(alex).click();
  await expect(thumbs(alex)).toHaveText("👍2");
  await expect(thumbs(dana)).toHaveText("👍2", { timeout: 10_000 });

  // Dana's second press takes back hers alone, and the server agrees after a reload.
  await last(dana).hover();
  await last(dana).getByRole("button", { name: "Thumbs up" }).click();
  await expect(thumbs(dana)).toHaveText("👍1");
  await expect(thumbs(dana)).toHaveAttribute("aria-pressed", "false");
  // Alex's screen loses it too, without a reload: only his own is left.
  await expect(thumbs(alex)).toHaveText("👍1", { timeout: 10_000 });
  await expect(thumbs(alex)).toHaveAttribute("aria-pressed", "true");
  await dana.reload();
  await expect(thumbs(dana)).toHaveText("👍1", { timeout: 15_000 });
  await expect(thumbs(dana)).toHaveAttribute("aria-pressed", "false");
});

test("an edited message changes for the other member; a deleted one goes after a confirmation", async ({ browser, standIn }) => {
  // Two members' pages, a reload and a return, each a cold start of the app: slow on a loaded machine.
  test.slow();
  const { dana, alex } = await bothInTheirChat(browser, standIn);
  await type(dana, "Standup at nine");
  await dana.keyboard.press("Enter");
  const mine = (page: Page, text: string) => page.getByTestId("message-row").filter({ hasText: text });
  await expect(mine(alex, "Standup at nine")).toHaveCount(1, { timeout: 10_000 });

  // Edit: the composer takes the message, Enter sends the new text.
  await mine(dana, "Standup at nine").hover();
  await mine(dana, "Standup at nine").getByTestId("message-menu").click();
  await dana.getByRole("menuitem", { name: "Edit" }).click();
  await expect(dana.getByTestId("edit-banner")).toBeVisible();
  const editor = dana.getByTestId("composer-editor").locator("[contenteditable=true]");
  await expect(editor).toContainText("Standup at nine");
  await editor.click();
  await dana.keyboard.press("End");
  await dana.keyboard.type(" thirty");
  await dana.keyboard.press("Enter");
  await expect(mine(dana, "Standup at nine thirty")).toHaveCount(1);
  await expect(mine(alex, "Standup at nine thirty")).toHaveCount(1, { timeout: 10_000 });

  // Delete: Cancel keeps it; Delete takes it away, also after a reload.
  const row = mine(dana, "Standup at nine thirty");
  await row.hover();
  await row.getByTestId("message-menu").click();
  await dana.getByRole("menuitem", { name: "Delete" }).click();
  await dana.getByRole("button", { name: "Cancel" }).click();
  await expect(row).toHaveCount(1);
  await row.hover();
  await row.getByTestId("message-menu").click();
  await dana.getByRole("menuitem", { name: "Delete" }).click();
  await dana.getByRole("button", { name: "Delete" }).click();
  await expect(row).toHaveCount(0);
  await dana.reload();
  await expect(dana.getByTestId("message-row").first()).toBeVisible({ timeout: 15_000 });
  await expect(mine(dana, "Standup at nine thirty")).toHaveCount(0);
  // The deletion is pushed: it leaves the other member's screen at once, and stays gone when they come back.
  await expect(mine(alex, "Standup at nine thirty")).toHaveCount(0, { timeout: 10_000 });
  await alex.goto("/overview");
  await openChat(alex, standIn.seedInfo.privat);
  await expect(mine(alex, "Standup at nine thirty")).toHaveCount(0);
  // Only one's own messages can be edited and deleted.
  const theirs = dana.locator('[data-testid="message-row"]:not([data-mine])').last();
  await theirs.hover();
  await expect(theirs.getByRole("button", { name: "Thumbs up" })).toBeVisible();
  await theirs.getByTestId("message-menu").click();
  await expect(dana.getByRole("menuitem", { name: "Reply" })).toBeVisible();
  await expect(dana.getByRole("menuitem", { name: "Edit" })).toHaveCount(0);
  await expect(dana.getByRole("menuitem", { name: "Delete" })).toHaveCount(0);
});

test("a doc made from a message holds the message's words in the body its editor shows", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  const { spaces } = standIn.seedInfo;
  await openChat(page, spaces.engineering);
  await type(page, "Plan the launch");
  await page.keyboard.press("Shift+Enter");
  await page.keyboard.type("Book the venue by Friday");
  await page.keyboard.press("Enter");
  const row = page.getByTestId("message-row").filter({ hasText: "Book the venue by Friday" });
  await expect(row).toHaveCount(1);
  await row.hover();
  await row.getByTestId("message-menu").click();
  await page.getByRole("menuitem", { name: "Create doc" }).click();
  const doc = async () => (await standIn.records<{ id: string; title: string }>("Wall")).find((w) => w.title === "Plan the launch");
  await expect.poll(doc).toBeTruthy();
  const { id } = (await doc())!;
  await page.goto(`/${spaces.engineering}/docs/d/${id}`);
  await expect(editorOf(page)).toContainText("Book the venue by Friday", { timeout: 15_000 });
  // The words are the room's own text, so an edit changes them rather than starting from nothing.
  await editorOf(page).getByText("Book the venue by Friday").click();
  await page.keyboard.press("End");
  await page.keyboard.type(" at noon");
  await expect.poll(() => standIn.collabText(id)).toContain("Book the venue by Friday at noon");
});

test("blank lines are not sent", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  const list = page.getByTestId("messages");
  const before = await list.getAttribute("data-row-count");
  await type(page, " ");
  await page.keyboard.press("Shift+Enter");
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("send-message")).not.toHaveAttribute("data-ready", "true");
  await expect(list).toHaveAttribute("data-row-count", before!);
});

test("scrolling up loads older history while the topmost row stays in place", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.setViewportSize({ width: 1280, height: 700 });
  await openChat(page, standIn.seedInfo.privat);
  const list = page.getByTestId("messages");
  await expect(list).toHaveAttribute("data-row-count", "20");
  // The list lands at the bottom.
  await expect.poll(() => list.evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight)).toBeLessThan(2);

  const older = page.waitForRequest((r) => r.postData()?.includes('"before"') ?? false);
  const anchor = await page.getByTestId("message-row").first().getAttribute("id");
  // Near the top, but not at it: the anchored row must keep its place on screen.
  await list.evaluate((el) => el.scrollTo({ top: 120 }));
  const top = () => page.locator(`[id="${anchor}"]`).evaluate((el) => Math.round(el.getBoundingClientRect().top));
  const before = await top();
  await older;
  await expect(list).toHaveAttribute("data-row-count", "26");
  expect(Math.abs((await top()) - before)).toBeLessThanOrEqual(1);
});

test("an attachment whose upload fails posts no message and shows the failed row", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  await standIn.failPut(500, 1);
  await page.getByTestId("composer-file-input").setInputFiles({ name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello") });
  const failed = page.getByTestId("upload-failed");
  await expect(failed).toBeVisible({ timeout: 10_000 });
  await expect(failed.getByRole("button", { name: "Retry" })).toBeVisible();
  await expect(page.getByText("📁 Shared a File")).toHaveCount(0);

  // Retried, the upload goes through and its message takes the row's place.
  await failed.getByRole("button", { name: "Retry" }).click();
  await expect(page.getByText("📁 Shared a File").or(page.getByTestId("message-file").filter({ hasText: "notes.txt" }))).toHaveCount(1, { timeout: 10_000 });
  await expect(page.getByTestId("upload-failed")).toHaveCount(0);
});

test("a failed upload can be removed", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  await standIn.failPut(500, 1);
  await page.getByTestId("composer-file-input").setInputFiles({ name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello") });
  await page.getByTestId("upload-failed").getByRole("button", { name: "Remove" }).click();
  await expect(page.getByTestId("message-file")).toHaveCount(0);
});

test("Ask AI puts the assistant at the caret and keeps every character typed", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  await type(page, "mail ana@example.com about #12");
  await page.keyboard.press("Home");
  await page.getByTestId("composer").getByRole("button", { name: "Ask AI", exact: true }).click();
  const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
  await expect(editor).toContainText("mail ana@example.com about #12");
  const line = editor.locator("p").filter({ hasText: "ana@example.com" });
  await expect(line).toHaveText(/^@?brain\s+mail ana@example\.com about #12$/i);
  // Typing goes on after the inserted blank.
  await page.keyboard.type("please ");
  await expect(line).toHaveText(/^@?brain\s+please mail ana@example\.com about #12$/i);
});

test("files chosen together upload side by side, each with its row at once, post in the order chosen and show their thumbnails", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  // Each upload's bytes are held at the store until both uploads have started.
  const held: string[] = [];
  let bothStarted!: () => void;
  const both = new Promise<void>((resolve) => (bothStarted = resolve));
  await page.route(/\/store\//, async (route) => {
    const req = route.request();
    if (req.method() !== "PUT" || /_preview\?/.test(req.url())) return route.continue();
    held.push(req.url());
    if (held.length === 2) bothStarted();
    await both;
    await route.continue();
  });
  await page.getByTestId("composer-file-input").setInputFiles([
    { name: "first.txt", mimeType: "text/plain", buffer: Buffer.from("one") },
    { name: "second.csv", mimeType: "text/csv", buffer: Buffer.from("a,b\n1,2\n") },
  ]);
  const cards = page.getByTestId("message-file");
  await expect(cards.filter({ hasText: "first.txt" })).toHaveCount(1);
  await expect(cards.filter({ hasText: "second.csv" })).toHaveCount(1);
  await expect.poll(() => held.length, { message: "both uploads under way together" }).toBe(2);
  await expect.poll(async () => (await standIn.records<{ body: string; file: string | null; deletedAt: string | null }>("Message")).filter((m) => m.body === "📁 Shared a File").length).toBe(2);
  const files = await standIn.records<{ id: string; name: string }>("File");
  const messages = (await standIn.records<{ body: string; file: string | null; createdAt: string }>("Message")).filter((m) => m.body === "📁 Shared a File");
  const order = messages.sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map((m) => files.find((f) => f.id === m.file)?.name);
  expect(order).toEqual(["first.txt", "second.csv"]);
  await expect(cards.last()).toContainText("second.csv");
  await expect(cards.nth(-2)).toContainText("first.txt");
  // A file's card shows the file's thumbnail (here its type's icon).
  await expect(cards.last().getByTestId("file-thumbnail")).toBeVisible();
});

test("an empty AI conversation shows its starters; a starter fills the composer", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  const at = new Date().toISOString();
  const { ids } = await standIn.seed({ ConversationAi: [{ user: standIn.seedInfo.users.demo, name: "Fresh", type: "chat", createdAt: at, lastMessage: at }] });
  await page.goto(`/chats/${ids.ConversationAi[0]}`);
  const starters = page.getByTestId("ai-initial-state");
  await expect(starters.getByRole("heading", { name: "How can I help you today?" })).toBeVisible({ timeout: 15_000 });
  await expect(starters).toContainText("Pick a starter to fill the input, then finish your thought and send.");
  await expect(starters.getByTestId("ai-starter")).toHaveText([
    /Create a task.*organize tasks/, /Write a doc/, /Research on internet/, /Schedule a meeting/, /Prepare for a meeting/, /Search in Tessarune/,
  ]);
  await expect(page.getByTestId("messages-empty")).toHaveCount(0);
  await starters.getByRole("button", { name: /Write a doc/ }).click();
  const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
  await expect(editor).toHaveText("Write a doc about");
  await expect(editor).toBeFocused();
  await page.keyboard.type("the launch");
  await expect(editor).toHaveText("Write a doc about the launch");
});

/** Writes a line in the conversation's composer and selects it; answers the formatting toolbar that shows. */
async function selectInComposer(page: Page, context: BrowserContext, standIn: StandIn, text: string) {
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  await type(page, text);
  await page.keyboard.press("Shift+Home");
  const toolbar = page.locator(".bn-formatting-toolbar");
  await expect(toolbar).toBeVisible();
  return toolbar;
}

test("selected text in the composer offers only text formatting", async ({ page, context, standIn }) => {
  const toolbar = await selectInComposer(page, context, standIn, "ship it today");
  const labels = () => toolbar.locator("button").evaluateAll((els) => els.map((e) => e.getAttribute("aria-label") ?? e.textContent?.trim()));
  await expect.poll(labels).toEqual(["Bold", "Italic", "Underline", "Strike", "Code", "Colors", "Nest block", "Unnest block", "Create link"]);
  await toolbar.getByRole("button", { name: "Code" }).click();
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true] code")).toHaveText("ship it today");
});

test("the composer and its toolbar take the light scheme, not the system's dark one", async ({ page, context, standIn }) => {
  await page.emulateMedia({ colorScheme: "dark" });
  const toolbar = await selectInComposer(page, context, standIn, "ship it");
  for (const root of [page.getByTestId("composer-editor").locator(".bn-container"), toolbar.locator("xpath=ancestor::*[contains(concat(' ', @class, ' '), ' bn-root ')][1]")]) {
    await expect(root).toHaveAttribute("data-color-scheme", "light");
    await expect(root).toHaveClass(/(^|\s)light(\s|$)/);
    await expect(root).not.toHaveClass(/(^|\s)dark(\s|$)/);
  }
});

test("the composer's mention menus scroll within 350 px, with many members and much to link", async ({ page, context, standIn }) => {
  const { team } = standIn.seedInfo;
  const at = new Date().toISOString();
  const crowd = Array.from({ length: 30 }, (_, i) => ({
    email: `member${i}@tessarune.test`, firstname: `Member${i}`, lastname: "Crowd", isAuth: true, team, language: "en", createdAt: at,
  }));
  const { ids } = await standIn.seed({ User: crowd });
  const members = (await standIn.records<{ id: string; users: string[] }>("Team")).find((t) => t.id === team)!.users;
  await standIn.seed({ Team: [{ id: team, users: [...members, ...ids.User] }] });
  await standIn.signIn(context);
  await openChat(page, standIn.seedInfo.privat);
  const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
  for (const trigger of ["@", "#"]) {
    await editor.click();
    await page.keyboard.type(trigger);
    const menu = page.locator(".bn-suggestion-menu");
    await expect(menu.locator(".bn-suggestion-menu-item").first()).toBeVisible();
    // The box a person sees: the menu as its floating frame clips it.
    const seen = await menu.evaluate((el) => {
      let height = el.getBoundingClientRect().height;
      for (let p = el.parentElement; p && p !== document.body; p = p.parentElement) {
        if (getComputedStyle(p).overflowY !== "visible") height = Math.min(height, p.getBoundingClientRect().height);
      }
      return height;
    });
    expect(seen, `${trigger} menu`).toBeLessThanOrEqual(350);
    expect(seen, `${trigger} menu`).toBeGreaterThan(0);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Backspace");
    await expect(menu).toHaveCount(0);
  }
  // The "#" menu holds more than fits: it scrolls to its last entry.
  await editor.click();
  await page.keyboard.type("#");
  const last = page.locator(".bn-suggestion-menu-item").last();
  await last.scrollIntoViewIfNeeded();
  await expect(last).toBeInViewport();
});

const PASTES = [
  {
    what: "a table",
    flavours: { "text/html": "<p>Totals</p><table><tr><td>Q1</td><td>Q2</td></tr><tr><td>10</td><td>20</td></tr></table>", "text/plain": "Totals\nQ1\tQ2\n10\t20" },
    lines: ["paragraph:Totals", "paragraph:Q1\tQ2", "paragraph:10\t20"],
  },
  {
    what: "a picture",
    flavours: { "text/html": '<p>See the chart</p><img src="https://example.com/chart.png" alt="chart"><hr>', "text/plain": "See the chart" },
    lines: ["paragraph:See the chart"],
  },
];

for (const { what, flavours, lines } of PASTES) {
  test(`${what} pasted into the composer stays text, and is sent as text`, async ({ page, context, standIn }) => {
    await standIn.signIn(context);
    await openChat(page, standIn.seedInfo.privat);
    const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
    await editor.click();
    await editor.evaluate((el, data) => {
      const transfer = new DataTransfer();
      for (const [type, value] of Object.entries(data)) transfer.setData(type, value);
      el.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
    }, flavours);
    const shown = () => editor.locator("[data-content-type]").evaluateAll((els) => els.map((e) => `${e.getAttribute("data-content-type")}:${e.textContent}`).filter((l) => !l.endsWith(":")));
    await expect.poll(shown).toEqual(lines);
    await expect(editor.locator("table, img, hr")).toHaveCount(0);
    await page.keyboard.press("Enter");
    const body = async () => (await standIn.records<{ body: string }>("Message")).find((m) => m.body.includes(lines[0].split(":")[1]))?.body;
    await expect.poll(body).toBeTruthy();
    expect((JSON.parse((await body())!) as { type: string }[]).map((b) => b.type)).toEqual(lines.map(() => "paragraph"));
  });
}
