import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";

// The task board harness page's property panel, task menu and space templates, against a stand-in of
// its own, reset before each test.

const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");
const ENGINEERING = seedId(20);

test.describe.configure({ mode: "serial" });

const harness = useHarness("task-board");

type TaskRecord = {
  id: string;
  name: string;
  priority: number | null;
  length: Record<string, number> | null;
  deadline: string | null;
  recurrentFrequency: string | null;
  recurrentAmount: number | null;
  tags: string[];
  sprint: string | null;
  users: string[];
};

const row = (page: Page, name: string) => page.getByTestId("task-row").filter({ has: page.getByTestId("task-name").getByText(name, { exact: true }) });
const stored = async (name: string) => (await harness.standIn.records<TaskRecord>("Task")).find((t) => t.name === name)!;

async function openBoard(page: Page, query = "") {
  await harness.standIn.signIn(page.context());
  await page.goto(`${harness.url}/${ENGINEERING}/tasks?space=${ENGINEERING}${query}`);
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  await expect(page.locator("[data-column]")).toHaveCount(4);
}

test("each property set from its picker is what the task shows after a reload", async ({ page }) => {
  await openBoard(page);
  await row(page, "Write API docs").getByRole("button", { name: "Properties of Write API docs" }).click();
  const panel = page.getByTestId("properties");
  await expect(panel.getByRole("heading", { name: "Write API docs" })).toBeVisible();
  const menu = page.getByRole("menu");

  await panel.getByTestId("priority-trigger").click();
  await menu.getByRole("menuitem", { name: "Urgent" }).click();
  await expect(panel.getByTestId("priority-trigger")).toHaveText("Urgent");

  await panel.getByTestId("estimate-trigger").click();
  await page.getByTestId("estimate-input").fill("2h 30m");
  await page.getByTestId("estimate-input").press("Enter");
  await expect(panel.getByTestId("estimate-trigger")).toHaveText("2 hours 30 min");

  await panel.getByTestId("due-date-trigger").click();
  await menu.getByRole("button", { name: /^Tomorrow/ }).click();
  await menu.getByRole("button", { name: "Set recurring" }).click();
  await menu.getByRole("radio", { name: "Repeat every..." }).click();
  await menu.getByTestId("recurrence-amount").fill("2");
  await menu.getByTestId("recurrence-unit").click();
  await menu.getByRole("option", { name: "Weeks" }).click();
  await menu.getByRole("button", { name: "Save" }).click();
  await page.keyboard.press("Escape");
  await expect(panel.getByTestId("due-date-repeat")).toHaveText("Repeats Weekly");

  await panel.getByTestId("tags-trigger").click();
  await menu.getByTestId("tag-option").filter({ hasText: "ui" }).click();
  await page.keyboard.press("Escape");
  await expect(panel.getByTestId("tags-trigger").getByTestId("tag-chip")).toHaveText(["ui"]);

  // A new list, made through the new-list dialog, then chosen.
  await panel.getByTestId("list-trigger").click();
  await menu.getByRole("menuitem", { name: "Create New List" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByText("Create List")).toBeVisible();
  await dialog.getByTestId("new-list-name").fill("Sprint 13");
  await dialog.getByRole("button", { name: "Create" }).click();
  await expect(dialog).toHaveCount(0);
  await expect(panel.getByTestId("list-trigger")).toHaveText("Sprint 12");
  await panel.getByTestId("list-trigger").click();
  await menu.getByTestId("list-option").filter({ hasText: "Sprint 13" }).click();
  await expect(panel.getByTestId("list-trigger")).toHaveText("Sprint 13");

  await panel.getByTestId("users-trigger").click();
  await page.getByTestId("users-search").fill("sam");
  await menu.getByTestId("user-option").filter({ hasText: "Sam Chen" }).click();
  await page.keyboard.press("Escape");
  // Sam has no picture: the trigger shows the person icon.
  await expect(panel.getByTestId("users-trigger").getByTestId("assignees-icon")).toBeVisible();

  // Every change reached the server.
  const tags = await harness.standIn.records<{ id: string; name: string; isSprint: boolean; color: string }>("Tag");
  const ui = tags.find((t) => t.name === "ui")!;
  const sprint13 = tags.find((t) => t.name === "Sprint 13")!;
  expect(sprint13).toMatchObject({ isSprint: true, color: "#d5e1e4" });
  await expect
    .poll(async () => {
      const t = await stored("Write API docs");
      return [t.priority, t.length, t.recurrentFrequency, t.recurrentAmount, t.tags, t.sprint, t.users];
    })
    .toEqual([3, { weeks: 0, days: 0, hours: 2, minutes: 30 }, "Weekly", 2, [ui.id], sprint13.id, [seedId(12)]]);
  const tomorrow = new Date();
  tomorrow.setDate(tomorrow.getDate() + 1);
  expect(new Date((await stored("Write API docs")).deadline!).toDateString()).toBe(tomorrow.toDateString());

  await page.reload();
  await expect(panel.getByRole("heading", { name: "Write API docs" })).toBeVisible();
  await expect(panel.getByTestId("priority-trigger")).toHaveText("Urgent");
  await expect(panel.getByTestId("estimate-trigger")).toHaveText("2 hours 30 min");
  await expect(panel.getByTestId("due-date-repeat")).toHaveText("Repeats Weekly");
  await expect(panel.getByTestId("due-date-trigger")).toContainText(tomorrow.toLocaleDateString("en", { year: "numeric", month: "short", day: "numeric" }));
  await expect(panel.getByTestId("tags-trigger").getByTestId("tag-chip")).toHaveText(["ui"]);
  await expect(panel.getByTestId("list-trigger")).toHaveText("Sprint 13");
  await expect(panel.getByTestId("users-trigger").getByTestId("assignees-icon")).toBeVisible();
});

test("a space made from a space template starts with the template's states", async ({ page }) => {
  await openBoard(page);
  await page.getByRole("button", { name: "Save space as template" }).click();
  const builder = page.getByRole("dialog");
  await expect(builder.getByTestId("template-state")).toHaveCount(4);
  await builder.getByTestId("space-template-name").fill("Eng workflow");
  await builder.getByRole("button", { name: "Create" }).click();
  await expect(builder).toHaveCount(0);
  await expect(page.getByTestId("toast").filter({ hasText: "Template created" })).toBeVisible();

  await page.getByLabel("New space name").fill("Launch");
  await page.getByTestId("template-picker").click();
  await page.getByRole("menuitem", { name: "Eng workflow" }).click();
  await page.getByRole("button", { name: "Create space" }).click();
  const made = await page.getByTestId("space-made").textContent();
  expect(made).toBeTruthy();

  const statesOf = async (space: string) =>
    (await harness.standIn.records<{ project: string; value: string; icon: number; position: number }>("StateProject"))
      .filter((s) => s.project === space)
      .sort((a, b) => a.position - b.position)
      .map((s) => [s.value, s.icon, s.position]);
  const engineering = await statesOf(ENGINEERING);
  expect(engineering.map(([value, icon]) => [value, icon])).toEqual([["To do", 100], ["In progress", 113], ["Review", 111], ["Done", 132]]);
  await expect.poll(() => statesOf(made!)).toEqual(engineering.map(([value, icon], i) => [value, icon, i + 1]));
});

test("a task's subtasks are never offered as its parent, nor its parent as its child", async ({ page }) => {
  await openBoard(page);
  await page.getByRole("button", { name: "More in To do" }).click();
  const menu = page.getByTestId("task-menu");

  await row(page, "Design the task board").getByTestId("task-name").click({ button: "right" });
  await menu.getByRole("menuitem", { name: "Mark as sub-issue of..." }).click();
  const search = page.getByTestId("task-search");
  await search.fill("Sketch the column");
  await expect(page.getByText("No tasks found")).toBeVisible();
  await search.fill("Write API");
  await expect(page.getByRole("menuitem", { name: /^Write API docs/ })).toBeVisible();
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await expect(menu).toHaveCount(0);

  await row(page, "Sketch the column header").getByTestId("task-name").click({ button: "right" });
  await menu.getByRole("menuitem", { name: "Mark as parent of..." }).click();
  await page.getByTestId("task-search").fill("Design the task");
  await expect(page.getByText("No tasks found")).toBeVisible();

  // Nothing was linked.
  const sent = (await harness.standIn.log({ kind: "graphql" })).filter((e) => e.operation === "EdiTask");
  expect(sent).toEqual([]);
});
