import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";

// The task dialog over the whole app: opened from any address by `?t=`, its description shared live, its
// subtasks, resources, timer and files.

// Wide enough for the subtasks pane, which hides on narrower windows.
test.use({ viewport: { width: 1440, height: 900 }, locale: "en-US" });
// Each test opens the whole app, often twice; a loaded machine needs the room.
test.slow();
const toast = (page: Page) => page.getByTestId("toast");

/** Seconds of a shown time: "1m 15s", "15s" or "01:15". */
function secondsOf(text: string | null) {
  const t = (text ?? "").trim();
  const digital = /^(?:(\d+):)?(\d+):(\d+)$/.exec(t);
  if (digital) return Number(digital[1] ?? 0) * 3600 + Number(digital[2]) * 60 + Number(digital[3]);
  const part = (unit: string) => Number(new RegExp(`(\\d+)${unit}`).exec(t)?.[1] ?? 0);
  return part("h") * 3600 + part("m") * 60 + part("s");
}

type TaskRecord = { id: string; name: string; parentTask?: string | null; userPosition?: number | null; files?: string[]; githubLinks?: { url: string }[] };
type EntryRecord = { task: string; duration: number; startTime: string };

const taskNamed = async (standIn: { records<T>(type: string): Promise<T[]> }, name: string) =>
  (await standIn.records<TaskRecord>("Task")).find((t) => t.name === name)!;

const dialogOf = (page: Page) => page.getByTestId("task-dialog");
const editorIn = (page: Page) => dialogOf(page).getByTestId("task-description").locator(".bn-editor[contenteditable='true']");

/** The dialog of a new task, opened from the create menu of the page at `address`. */
async function newTask(page: Page, address: string) {
  await page.goto(address);
  await page.getByTestId("create-button").click();
  await page.getByTestId("create-task").click();
  await expect(dialogOf(page).getByTestId("task-create")).toBeVisible({ timeout: 15_000 });
  return dialogOf(page);
}

async function openTask(page: Page, address: string, id: string) {
  await page.goto(`${address}${address.includes("?") ? "&" : "?"}t=${id}`);
  await expect(dialogOf(page)).toHaveAttribute("data-task", id, { timeout: 30_000 });
}

test.beforeEach(async ({ context, standIn }) => {
  // The demo team has seen its welcome dialog, so nothing covers the page.
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

test("a task opens by ?t= over any page, with its properties, family and chat, and the address loses the query", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  const { spaces } = standIn.seedInfo;
  await openTask(page, `/${spaces.engineering}/docs`, task.id);
  const dialog = dialogOf(page);
  await expect(dialog.locator("#text-area")).toHaveValue("Design the task board");
  await expect(dialog.getByTestId("task-properties")).toContainText("Assignees");
  await expect(dialog.getByTestId("subtask-row")).toHaveText(["Sketch the column header", "Pick the card colours"]);
  await expect(dialog.getByTestId("family-top")).toHaveAttribute("data-current", "true");
  await expect(dialog.getByTestId("task-chat")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs$`));

  // A subtask opens in the same dialog, with the same family and its own row marked.
  await dialog.getByTestId("subtask-row").first().getByRole("button", { name: "Sketch the column header" }).click();
  const sketch = await taskNamed(standIn, "Sketch the column header");
  await expect(dialog).toHaveAttribute("data-task", sketch.id);
  await expect(dialog.getByTestId("subtask-row").first()).toHaveAttribute("data-current", "true");
  await expect(dialog.getByTestId("task-route")).toContainText("Design the task board");

  await dialog.getByTestId("task-close").click();
  await expect(dialog).toHaveCount(0);
});

test("a description typed in one window shows in another window's dialog of the same task", async ({ browser, page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  await expect(editorIn(page)).toBeVisible({ timeout: 15_000 });

  const other = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await standIn.signInAs(other, "alex@tessarune.test");
  const second = await other.newPage();
  await openTask(second, "/overview", task.id);
  await expect(editorIn(second)).toBeVisible({ timeout: 15_000 });

  await editorIn(page).click();
  await page.keyboard.type("Columns follow the states");
  await expect(editorIn(second)).toContainText("Columns follow the states", { timeout: 15_000 });
  // Into the typed paragraph itself: a space on an empty line would ask the assistant.
  await editorIn(second).getByText("Columns follow the states").click();
  await second.keyboard.press("End");
  await second.keyboard.type(" of the space");
  await expect(editorIn(page)).toContainText("Columns follow the states of the space", { timeout: 15_000 });
  await other.close();
});

test("a subtask added in the pane joins the family's end and can be moved to the top", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  const dialog = dialogOf(page);
  await expect(dialog.getByTestId("subtask-row")).toHaveCount(2, { timeout: 15_000 });

  await dialog.getByTestId("subtask-add").click();
  await dialog.getByTestId("subtask-input").fill("Write the column tests");
  await dialog.getByTestId("subtask-input").press("Enter");
  await expect(dialog.getByTestId("subtask-row")).toHaveText(["Sketch the column header", "Pick the card colours", "Write the column tests"]);
  await expect.poll(async () => (await taskNamed(standIn, "Write the column tests"))?.parentTask).toBe(task.id);

  // Dragged with the keyboard: lift, up twice, drop.
  const added = dialog.getByTestId("subtask-row").filter({ hasText: "Write the column tests" });
  await added.hover();
  await added.getByTestId("subtask-grip").focus();
  await page.keyboard.press("Space");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Space");
  await expect(dialog.getByTestId("subtask-row")).toHaveText(["Write the column tests", "Sketch the column header", "Pick the card colours"]);
  await expect.poll(async () => (await taskNamed(standIn, "Write the column tests")).userPosition).toBe(50);

  await page.reload();
  await openTask(page, "/overview", task.id);
  await expect(dialog.getByTestId("subtask-row")).toHaveText(["Write the column tests", "Sketch the column header", "Pick the card colours"]);
});

test("a javascript: address is refused as a resource, and a web address is linked and opened apart from the page", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  const dialog = dialogOf(page);

  await dialog.getByTestId("resource-add").click();
  await dialog.getByTestId("resource-input").fill("javascript:alert(document.cookie)");
  await dialog.getByTestId("resource-link").click();
  await expect(toast(page).getByText("Please enter a valid URL")).toBeVisible({ timeout: 10_000 });
  await expect(dialog.getByTestId("resource-row")).toHaveCount(0);
  expect((await taskNamed(standIn, "Design the task board")).githubLinks ?? []).toEqual([]);

  // Escape closes the field, not the dialog.
  await dialog.getByTestId("resource-input").press("Escape");
  await expect(dialog.getByTestId("resource-input")).toHaveCount(0);
  await expect(dialog).toBeVisible();
  await dialog.getByTestId("resource-add").click();
  await dialog.getByTestId("resource-input").fill("https://github.com/tessarune/web/pull/42");
  await dialog.getByTestId("resource-input").press("Enter");
  const row = dialog.getByTestId("resource-row");
  await expect(row).toHaveCount(1, { timeout: 10_000 });
  await expect(row).toContainText("#42");
  const link = row.getByRole("link");
  await expect(link).toHaveAttribute("rel", /noopener/);
  await expect(link).toHaveAttribute("href", "https://github.com/tessarune/web/pull/42");
});

/** Opens "Design the task board" under the page's own clock and starts its timer. */
async function startTimer(page: Page, standIn: Parameters<typeof taskNamed>[0]) {
  const task = await taskNamed(standIn, "Design the task board");
  await page.clock.install();
  await openTask(page, "/overview", task.id);
  const dialog = dialogOf(page);
  await dialog.getByTestId("track-time-trigger").click();
  await page.getByTestId("timer-start").click();
  return { task, dialog };
}

test("a timer runs on through a reload and its stop becomes one time entry of the task", async ({ page, standIn }) => {
  const { task, dialog } = await startTimer(page, standIn);
  await expect(page.getByTestId("timer-display")).toHaveText(/^\d+s$/);
  await page.keyboard.press("Escape");

  await page.clock.fastForward(65_000);
  await page.reload();
  await openTask(page, "/overview", task.id);
  await page.clock.fastForward(10_000);
  // The side panel's card shows the timed task the whole time.
  await expect(page.getByTestId("timer-widget")).toContainText("Design the task board");
  // Whatever else a slow machine adds, the time the page was away counts.
  await expect.poll(async () => secondsOf(await page.getByTestId("timer-widget-time").textContent())).toBeGreaterThanOrEqual(75);
  await dialog.getByTestId("track-time-trigger").click();
  await expect.poll(async () => secondsOf(await page.getByTestId("timer-display").textContent())).toBeGreaterThanOrEqual(75);
  const stopped = await page.evaluate(() => Date.now());
  await page.getByTestId("timer-stop").click();
  await expect(page.getByTestId("timer-start")).toBeVisible();
  await expect(page.getByTestId("time-entry")).toHaveCount(1);
  await expect(page.getByTestId("timer-widget")).toHaveCount(0);

  const entries = (await standIn.records<EntryRecord>("TrackingTime")).filter((e) => e.task === task.id);
  expect(entries).toHaveLength(1);
  expect(entries[0].duration).toBeGreaterThanOrEqual(75);
  // The entry ends when it was stopped: it starts its duration before then.
  const end = new Date(entries[0].startTime).getTime() + entries[0].duration * 1000;
  expect(Math.abs(end - stopped)).toBeLessThan(30_000);
});

test("files chosen for a task are uploaded, attached and listed; a failed one is reported and not recorded", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  const dialog = dialogOf(page);
  await expect(dialog.getByTestId("task-files-drop")).toBeVisible();

  await dialog.getByTestId("task-file-input").setInputFiles([
    { name: "column-sketch.txt", mimeType: "text/plain", buffer: Buffer.from("three columns") },
    { name: "palette.txt", mimeType: "text/plain", buffer: Buffer.from("green, teal") },
  ]);
  await expect(dialog.getByTestId("task-file")).toHaveCount(2, { timeout: 15_000 });
  await expect(dialog.getByTestId("task-files-drop")).toHaveCount(0);
  await expect.poll(async () => (await taskNamed(standIn, "Design the task board")).files?.length).toBe(2);

  // The store refuses one of the next two uploads: the other is attached, the refused one reported by name and
  // never recorded.
  await standIn.failPut(500, 1);
  await dialog.getByTestId("task-file-input").setInputFiles([
    { name: "notes-a.txt", mimeType: "text/plain", buffer: Buffer.from("a") },
    { name: "notes-b.txt", mimeType: "text/plain", buffer: Buffer.from("b") },
  ]);
  // Read while the toast shows: it names the refused file.
  const failed = toast(page).filter({ hasText: "Upload failed" });
  await expect(failed).toContainText(/notes-[ab]\.txt/, { timeout: 15_000 });
  const refused = (await failed.textContent())!.includes("notes-a.txt") ? "notes-a.txt" : "notes-b.txt";
  const kept = refused === "notes-a.txt" ? "notes-b.txt" : "notes-a.txt";
  await expect(dialog.getByTestId("task-file")).toHaveCount(3, { timeout: 15_000 });
  await expect(dialog.getByTestId("task-file").filter({ hasText: kept })).toHaveCount(1);
  const recorded = (await standIn.records<{ name: string }>("File")).map((f) => f.name).filter((n) => n.startsWith("notes-"));
  expect(recorded).toEqual([kept]);
  await expect.poll(async () => (await taskNamed(standIn, "Design the task board")).files?.length).toBe(3);
});

test("a new task's description is drafted for that task alone and becomes its description once created", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const dialog = await newTask(page, `/${spaces.engineering}/docs`);
  await dialog.locator("#text-area").fill("Plan the launch");
  await editorIn(page).click();
  await page.keyboard.type("Invite the press first");
  await dialog.getByTestId("task-create").click();
  await expect(dialog).toHaveCount(0);
  await expect.poll(async () => (await taskNamed(standIn, "Plan the launch"))?.id, { timeout: 10_000 }).toBeTruthy();
  const created = await taskNamed(standIn, "Plan the launch");

  // Another new task starts from an empty description.
  await page.getByTestId("create-button").click();
  await page.getByTestId("create-task").click();
  await expect(editorIn(page)).toBeVisible({ timeout: 15_000 });
  await expect(editorIn(page)).not.toContainText("Invite the press first");
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);

  // The created task's room starts from what was typed.
  await openTask(page, `/${spaces.engineering}/docs`, created.id);
  await expect(editorIn(page)).toContainText("Invite the press first", { timeout: 15_000 });
});

test("the header's cover search sets the task's cover, which Remove Photo takes away", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  const dialog = dialogOf(page);
  await dialog.getByTestId("task-cover-search").click();
  const picker = page.getByTestId("search-cover");
  await expect(picker).toContainText("Select a cover for your task");
  // The search starts from the task's whole name.
  const search = picker.getByPlaceholder("Search a cover");
  await expect(search).toHaveValue("Design the task board");
  await search.fill("ocean");
  await picker.getByTestId("cover-pic").first().click();
  const cover = dialog.locator('img[src$="/pictures/ocean-sunset.png"]');
  await expect(cover).toBeVisible();
  const saved = async () => (await standIn.records<{ name: string; cover?: string | null }>("Task")).find((t) => t.name === "Design the task board")?.cover;
  await expect.poll(saved).toMatch(/\/pictures\/ocean-sunset\.png$/);
  await cover.hover();
  await dialog.getByRole("button", { name: "Remove Photo" }).click();
  await expect(cover).toHaveCount(0);
  await expect.poll(saved).toBeFalsy();
});

test("Escape right after typing a new task's title asks before discarding it", async ({ page, standIn }) => {
  const dialog = await newTask(page, `/${standIn.seedInfo.spaces.engineering}/docs`);
  // Typed and left at once, long before the title would be handed over by itself.
  await dialog.locator("#text-area").pressSequentially("Book the venue");
  await page.keyboard.press("Escape");
  const ask = page.getByRole("dialog").filter({ hasText: "Are you sure you want to discard changes in" });
  await expect(ask).toContainText("Are you sure you want to discard changes in Book the venue?");
  await ask.getByRole("button", { name: "Cancel" }).click();
  await expect(dialog.locator("#text-area")).toHaveValue("Book the venue");
  await dialog.getByTestId("task-close").click();
  await ask.getByRole("button", { name: "Discard" }).click();
  await expect(dialog).toHaveCount(0);
});

test("Escape right after typing a saved task's title keeps the new title", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Write API docs");
  await openTask(page, `/${standIn.seedInfo.spaces.engineering}/docs`, task.id);
  const dialog = dialogOf(page);
  // The address has let go of the task, so closing is not undone by it.
  await expect(page).not.toHaveURL(/[?&]t=/);
  await expect(dialog.locator("#text-area")).toHaveValue("Write API docs");
  await dialog.locator("#text-area").fill("Write the API reference");
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  await expect.poll(async () => (await standIn.records<TaskRecord>("Task")).find((t) => t.id === task.id)?.name).toBe("Write the API reference");
});

// A PNG of one pixel.
const PIXEL = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");

test("files attached while composing a new task belong to it once created, listed with picture, name, date and author", async ({ page, standIn }) => {
  const { spaces, users } = standIn.seedInfo;
  const dialog = await newTask(page, `/${spaces.engineering}/docs`);
  await dialog.locator("#text-area").fill("Print the posters");
  await dialog.getByTestId("task-file-input").setInputFiles([{ name: "poster.png", mimeType: "image/png", buffer: PIXEL }]);
  const row = dialog.getByTestId("task-file");
  await expect(row).toHaveCount(1, { timeout: 15_000 });
  // Its picture (the stored small copy), not a type icon.
  await expect(row.getByTestId("file-thumbnail").locator("img")).toHaveAttribute("src", /poster|_preview/);
  await dialog.getByTestId("task-create").click();
  await expect(dialog).toHaveCount(0);

  await expect.poll(async () => (await taskNamed(standIn, "Print the posters"))?.files?.length, { timeout: 10_000 }).toBe(1);
  const created = await taskNamed(standIn, "Print the posters");
  await expect.poll(async () => (await standIn.records<{ name: string; task: string | null }>("File")).find((f) => f.name === "poster.png")?.task).toBe(created.id);

  // Not loose among the space's files.
  await page.goto(`/${spaces.engineering}/files`);
  await expect(page.locator('[data-testid="file-item"][data-name="roadmap.pdf"]')).toBeVisible({ timeout: 15_000 });
  await expect(page.locator('[data-testid="file-item"][data-name="poster.png"]')).toHaveCount(0);

  const me = (await standIn.records<{ id: string; firstname: string; lastname: string }>("User")).find((u) => u.id === users.demo)!;
  await openTask(page, `/${spaces.engineering}/files`, created.id);
  await expect(row).toHaveCount(1);
  await expect(row).toContainText("poster.png");
  await expect(row).toContainText(new Date().toLocaleDateString("en-GB", { day: "numeric", month: "short", year: "numeric" }));
  await expect(row.locator(`[title="${me.firstname} ${me.lastname}"]`)).toHaveCount(1);
  await expect(row.getByTestId("file-thumbnail").locator("img")).toHaveAttribute("src", /_preview/);
});

test("the timer's entry starts at its last resume, and a stop whose save fails still stops the timer and says so", async ({ page, standIn }) => {
  const { task, dialog } = await startTimer(page, standIn);
  await page.clock.fastForward(20_000);
  await page.getByTestId("timer-pause").click();
  await page.clock.fastForward(300_000);
  const resumed = await page.evaluate(() => Date.now());
  await page.getByTestId("timer-resume").click();
  await page.clock.fastForward(15_000);
  await page.keyboard.press("Escape");
  await dialog.getByTestId("task-close").click();
  await expect(dialog).toHaveCount(0);

  const widget = page.getByTestId("timer-widget");
  await widget.getByTestId("timer-widget-stop").click();
  await expect(widget).toHaveCount(0, { timeout: 15_000 });
  const entriesOfTask = async () => (await standIn.records<EntryRecord>("TrackingTime")).filter((e) => e.task === task.id);
  const entries = await entriesOfTask();
  expect(entries).toHaveLength(1);
  expect(entries[0].duration).toBeGreaterThanOrEqual(15);
  expect(entries[0].duration).toBeLessThan(300);
  // From the resume, not from the first start.
  expect(Math.abs(new Date(entries[0].startTime).getTime() - resumed)).toBeLessThan(5_000);

  // The card's Stop when the server refuses the entry: the timer ends all the same, and the toast says the time is lost.
  await openTask(page, "/overview", task.id);
  await dialog.getByTestId("track-time-trigger").click();
  await page.getByTestId("timer-start").click();
  await page.clock.fastForward(30_000);
  await page.keyboard.press("Escape");
  await dialog.getByTestId("task-close").click();
  await standIn.fail("AddTimeEntry", { message: "Storage is down", times: 1 });
  await widget.getByTestId("timer-widget-stop").click();
  await expect(toast(page).filter({ hasText: "Failed to Add Time Entry" })).toContainText("The timer has stopped, but its time was not saved.", { timeout: 15_000 });
  await expect(widget).toHaveCount(0);
  expect(await entriesOfTask()).toHaveLength(1);
});

test("a new task shows its breadcrumb and Track Time; time entered before it exists becomes its entry once created", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const dialog = await newTask(page, `/${spaces.engineering}/docs`);
  await dialog.locator("#text-area").fill("Plan the offsite");
  await expect(dialog.getByTestId("task-route")).toContainText("Plan the offsite");

  await dialog.getByTestId("track-time-trigger").click();
  await page.getByTestId("timer-manual-open").click();
  await page.getByTestId("timer-manual-duration").fill("30m");
  await page.getByTestId("timer-manual-add").click();
  await expect(page.getByTestId("time-entry")).toHaveCount(1);
  await expect(page.getByTestId("timer-total")).toHaveText("30m 0s");
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("track-time-menu")).toHaveCount(0);
  await dialog.getByTestId("task-create").click();
  await expect(dialog).toHaveCount(0);

  await expect.poll(async () => (await taskNamed(standIn, "Plan the offsite"))?.id, { timeout: 10_000 }).toBeTruthy();
  const created = await taskNamed(standIn, "Plan the offsite");
  await expect.poll(async () => (await standIn.records<EntryRecord>("TrackingTime")).filter((e) => e.task === created.id).map((e) => e.duration)).toEqual([1800]);
});

test("the task's chat shows beside it on a window narrower than 1024 px", async ({ page, standIn }) => {
  await page.setViewportSize({ width: 1000, height: 800 });
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  await expect(dialogOf(page).getByTestId("task-chat")).toBeVisible();
  expect((await dialogOf(page).getByTestId("task-chat").boundingBox())?.width).toBe(360);
});

test("Enter anywhere while the subtask input is open adds the subtask once", async ({ page, standIn }) => {
  const task = await taskNamed(standIn, "Design the task board");
  await openTask(page, "/overview", task.id);
  const dialog = dialogOf(page);
  await expect(dialog.getByTestId("subtask-row")).toHaveCount(2, { timeout: 15_000 });
  await dialog.getByTestId("subtask-add").click();
  await dialog.getByTestId("subtask-input").fill("Write the column tests");
  // The focus leaves the input by the keyboard, past the Add button.
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  await expect(dialog.getByTestId("subtask-input")).not.toBeFocused();
  await page.keyboard.press("Enter");
  await expect(dialog.getByTestId("subtask-row")).toHaveCount(3);
  await expect.poll(async () => (await standIn.records<TaskRecord>("Task")).filter((t) => t.name === "Write the column tests").length).toBe(1);
});

test("a resource's Copy Link says Copied", async ({ page, context, standIn }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const release = await taskNamed(standIn, "Set up the release pipeline");
  await openTask(page, "/overview", release.id);
  const row = dialogOf(page).getByTestId("resource-row").first();
  await row.hover();
  await row.getByRole("button", { name: "resource menu" }).click();
  await page.getByRole("menuitem", { name: "Copy Link" }).click();
  const copied = toast(page).filter({ hasText: "Copied" });
  await expect(copied).toBeVisible();
  await expect(copied).not.toContainText("Link copied");
});

test("the dialog's assignees show only the pictures there are, else a person icon", async ({ page, standIn }) => {
  const { users } = standIn.seedInfo;
  const task = await taskNamed(standIn, "Fix login redirect loop");
  await openTask(page, "/overview", task.id);
  const trigger = dialogOf(page).getByTestId("users-trigger");
  await expect(trigger.getByTestId("assignees-icon")).toBeVisible();
  await expect(trigger.getByTestId("assignee-avatar")).toHaveCount(0);

  await standIn.change("User", users.alex, { profileImg: `data:image/png;base64,${PIXEL.toString("base64")}` });
  await page.reload();
  await openTask(page, "/overview", task.id);
  await expect(trigger.getByTestId("assignee-avatar")).toHaveCount(1);
  await expect(trigger.getByTestId("assignees-icon")).toHaveCount(0);
});
