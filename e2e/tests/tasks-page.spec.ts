import type { Locator, Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

// The tasks page of the demo team's Engineering space: drags with stepped pointer moves or the keyboard
// (never synthetic drag events), the display menu, and the bulk actions of the List view.

type TaskRec = { id: string; name: string; project: string; stateProject: string; positionSection: number; tags: string[]; completedAt: string | null; deletedAt?: string | null };
type StateRec = { id: string; value: string; project: string; position: number };

test.use({ viewport: { width: 1920, height: 1080 } });
// Each test loads the dashboard and drags: a loaded two-core machine needs more than the default time.
test.describe.configure({ timeout: 120_000 });

const column = (page: Page, name: string) => page.locator(`[data-testid="column"][data-name="${name}"]`);
const task = (page: Page, name: string) => page.getByTestId("task").filter({ has: page.getByTestId("task-name").getByText(name, { exact: true }) });
const draggable = (page: Page, name: string) => page.getByTestId("task-draggable").filter({ has: page.getByTestId("task-name").getByText(name, { exact: true }) });
const names = (scope: Locator) => scope.getByTestId("task-name").allTextContents();

async function states(standIn: StandIn): Promise<Record<string, StateRec>> {
  const all = await standIn.records<StateRec>("StateProject");
  return Object.fromEntries(all.filter((s) => s.project === standIn.seedInfo.spaces.engineering).map((s) => [s.value, s]));
}
async function taskRec(standIn: StandIn, name: string): Promise<TaskRec> {
  return (await standIn.records<TaskRec>("Task")).find((t) => t.name === name && !t.deletedAt)!;
}
async function sentUpdates(standIn: StandIn, since: number) {
  return (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "EdiTask").map((e) => e.variables as Record<string, unknown>);
}

async function openTasks(page: Page, standIn: StandIn, space = standIn.seedInfo.spaces.engineering) {
  await standIn.signIn(page.context());
  await page.goto(`/${space}/tasks`);
  // The first load of a page fetches its code: a loaded machine may take a while.
  await expect(page.getByTestId("tasks-page")).toBeVisible({ timeout: 20_000 });
}

async function openBoard(page: Page, standIn: StandIn) {
  await openTasks(page, standIn);
  await expect(page.getByTestId("board")).toHaveAttribute("data-view", "board", { timeout: 20_000 });
  await expect(column(page, "To do").getByTestId("task")).toHaveCount(10, { timeout: 20_000 });
  await expect(column(page, "In progress").getByTestId("task")).toHaveCount(4);
}

/**
 * Drags with the pointer, in small steps, so that the dragged card's centre ends at `to`; waits until the
 * target column shows it is under the drag before releasing.
 */
async function dragTo(page: Page, card: Locator, to: { x: number; y: number }, over: Locator) {
  const grip = (await card.getByTestId("task-name").boundingBox())!;
  const box = (await card.boundingBox())!;
  const start = { x: grip.x + 8, y: grip.y + grip.height / 2 };
  const offset = { x: box.x + box.width / 2 - start.x, y: box.y + box.height / 2 - start.y };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x, start.y + 12, { steps: 4 });
  await page.mouse.move(to.x - offset.x, to.y - offset.y, { steps: 30 });
  await expect(over.getByTestId("column-tasks")).toHaveAttribute("data-over", /.+/);
  await page.mouse.up();
}

const centreX = async (l: Locator) => {
  const b = (await l.boundingBox())!;
  return b.x + b.width / 2;
};

test("a drop at the top of another column sends one below its first task and the column's state", async ({ page, standIn }) => {
  await openBoard(page, standIn);
  const s = await states(standIn);
  const first = await taskRec(standIn, "Design the task board");
  const since = Date.now();
  const top = (await column(page, "Review").getByTestId("task").first().boundingBox())!;
  await dragTo(page, task(page, "Fix login redirect loop"), { x: top.x + top.width / 2, y: top.y + 4 }, column(page, "Review"));
  await expect.poll(() => names(column(page, "Review"))).toEqual(["Fix login redirect loop", "Design the task board", "Audit the dependency licences"]);
  const moved = await taskRec(standIn, "Fix login redirect loop");
  await expect.poll(() => sentUpdates(standIn, since)).toEqual([{ id: moved.id, positionSection: first.positionSection - 1, stateProject: s["Review"].id }]);
  // No toast follows a drop.
  await expect(page.getByTestId("toast")).toHaveCount(0);
});

test("a drop between two tasks of another column sends the mean of their positions", async ({ page, standIn }) => {
  await openBoard(page, standIn);
  const s = await states(standIn);
  const [a, b] = [await taskRec(standIn, "Set up the release pipeline"), await taskRec(standIn, "Speed up the search index")];
  const since = Date.now();
  const upper = (await task(page, "Set up the release pipeline").boundingBox())!;
  const lower = (await task(page, "Speed up the search index").boundingBox())!;
  const gap = (upper.y + upper.height + lower.y) / 2;
  await dragTo(page, task(page, "Write API docs"), { x: upper.x + upper.width / 2, y: gap + 6 }, column(page, "In progress"));
  await expect.poll(async () => (await names(column(page, "In progress"))).slice(0, 3)).toEqual(["Set up the release pipeline", "Write API docs", "Speed up the search index"]);
  const moved = await taskRec(standIn, "Write API docs");
  await expect.poll(() => sentUpdates(standIn, since)).toEqual([{ id: moved.id, positionSection: (a.positionSection + b.positionSection) / 2, stateProject: s["In progress"].id }]);
});

test("a drop into an empty column (by keyboard) sends position 1 and its state", async ({ page, standIn }) => {
  const blocked = (await standIn.seed({ StateProject: [{ value: "Blocked", position: 5, icon: 144, project: standIn.seedInfo.spaces.engineering }] })).ids.StateProject[0];
  await openBoard(page, standIn);
  await expect(column(page, "Blocked").getByTestId("column-empty")).toContainText("There are no tasks in Blocked at the moment");
  const since = Date.now();
  await draggable(page, "Polish the empty states").focus();
  await page.keyboard.press("Space");
  // In progress → Review → Done → Blocked.
  for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Space");
  await expect.poll(() => names(column(page, "Blocked"))).toEqual(["Polish the empty states"]);
  const moved = await taskRec(standIn, "Polish the empty states");
  await expect.poll(() => sentUpdates(standIn, since)).toEqual([{ id: moved.id, positionSection: 1, stateProject: blocked }]);
  await expect.poll(async () => (await taskRec(standIn, "Polish the empty states")).stateProject).toBe(blocked);
});

test("a drop into the finishing column stamps the completion and celebrates with the burst and the chime", async ({ page, standIn }) => {
  await page.addInitScript(() => {
    const w = window as unknown as { __tones: number; __bursts: number };
    w.__tones = 0;
    w.__bursts = 0;
    const original = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function (this: AudioContext) {
      w.__tones++;
      return original.call(this);
    };
    new MutationObserver((records) => {
      for (const r of records) for (const n of r.addedNodes) if (n instanceof HTMLElement && n.matches('[data-testid="completion-burst"]')) w.__bursts++;
    }).observe(document, { childList: true, subtree: true });
  });
  await openBoard(page, standIn);
  const s = await states(standIn);
  const since = Date.now();
  await draggable(page, "Triage the crash reports").focus();
  await page.keyboard.press("Space");
  for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowRight");
  // Over the finishing column the highlight is green.
  await expect(column(page, "Done").getByTestId("column-tasks")).toHaveAttribute("data-over", "finishing");
  await page.keyboard.press("Space");
  await expect(column(page, "Done").getByTestId("task-name").getByText("Triage the crash reports")).toBeVisible();
  const counts = () =>
    page.evaluate(() => {
      const w = window as unknown as { __tones: number; __bursts: number };
      return { tones: w.__tones, bursts: w.__bursts };
    });
  await expect.poll(async () => (await counts()).bursts).toBe(1);
  expect((await counts()).tones).toBeGreaterThan(0);
  await expect.poll(async () => (await sentUpdates(standIn, since)).map((v) => v.stateProject)).toEqual([s["Done"].id]);
  await expect.poll(async () => (await taskRec(standIn, "Triage the crash reports")).completedAt).not.toBeNull();
});

test("a drop the server refuses puts the task back where it was and shows the server's text", async ({ page, standIn }) => {
  await openBoard(page, standIn);
  await standIn.hold({ operation: "EdiTask", times: 1 });
  await standIn.fail("EdiTask", { message: "This task is locked" });
  await draggable(page, "Add keyboard shortcuts").focus();
  await page.keyboard.press("Space");
  // Lifted: the home column is under the card; then the next column is.
  await expect(column(page, "To do").getByTestId("column-tasks")).toHaveAttribute("data-over", /.+/);
  await page.keyboard.press("ArrowRight");
  await expect(column(page, "In progress").getByTestId("column-tasks")).toHaveAttribute("data-over", /.+/);
  await page.keyboard.press("Space");
  await expect(column(page, "In progress").getByTestId("task-name").getByText("Add keyboard shortcuts")).toBeVisible();
  await expect.poll(() => standIn.holding()).toEqual(["EdiTask"]);
  await standIn.release("EdiTask");
  await expect(page.getByTestId("toast").filter({ hasText: "This task is locked" })).toBeVisible();
  await expect(column(page, "In progress").getByTestId("task-name").getByText("Add keyboard shortcuts")).toHaveCount(0);
  await expect.poll(async () => (await names(column(page, "To do"))).indexOf("Add keyboard shortcuts")).toBe(3);
});

test("a column reorder sends every column's position and survives a reload", async ({ page, standIn }) => {
  await openBoard(page, standIn);
  const s = await states(standIn);
  const since = Date.now();
  await column(page, "Done").getByTestId("column-header").focus();
  await page.keyboard.press("Space");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("Space");
  const order = ["To do", "In progress", "Done", "Review"];
  await expect.poll(() => page.getByTestId("column").evaluateAll((els) => els.map((e) => e.getAttribute("data-name")))).toEqual(order);
  await expect
    .poll(async () => (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "UpdateStates").map((e) => e.variables))
    .toEqual([{ ids: order.map((n) => s[n].id), positions: [1, 2, 3, 4] }]);
  await page.reload();
  await expect(page.getByTestId("column")).toHaveCount(4, { timeout: 20_000 });
  expect(await page.getByTestId("column").evaluateAll((els) => els.map((e) => e.getAttribute("data-name")))).toEqual(order);
});

test("a long column draws only the cards near its view, loads further pages as it scrolls, and Tab reaches every card", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const review = (await states(standIn))["Review"].id;
  // Before the demo's two Review tasks, in this order.
  const long = Array.from({ length: 40 }, (_, n) => `Long task ${String(n).padStart(2, "0")}`);
  await standIn.seed({ Task: long.map((name, n) => ({ name, project: engineering, stateProject: review, positionSection: -100 + n, users: [] })) });
  await openBoard(page, standIn);
  const area = column(page, "Review").getByTestId("column-tasks");
  // Scrolled to the end until the last page is in: 40 + the demo's 2.
  await expect
    .poll(async () => {
      await area.evaluate((el) => (el.scrollTop = el.scrollHeight));
      return column(page, "Review").getByTestId("column-count").textContent();
    }, { timeout: 30_000 })
    .toBe("42");
  expect(await column(page, "Review").getByTestId("task").count()).toBeLessThan(42);

  // From the last card drawn, Tab reaches the next one (past the card's own controls), which is then drawn
  // and brought into view; three times over.
  await area.evaluate((el) => (el.scrollTop = 0));
  await expect(column(page, "Review").getByTestId("task-name").getByText(long[39], { exact: true })).toHaveCount(0);
  const focused = page.locator('[data-testid="task-draggable"]:focus');
  const onCard = () => page.evaluate(() => document.activeElement?.getAttribute("data-testid") === "task-draggable");
  const drawn = column(page, "Review").getByTestId("task-draggable");
  for (let round = 0; round < 3; round++) {
    const last = (await drawn.last().getByTestId("task-name").textContent())!;
    const next = long[long.indexOf(last) + 1];
    await expect(column(page, "Review").getByTestId("task-name").getByText(next, { exact: true })).toHaveCount(0);
    await drawn.last().focus();
    for (let stop = 0; stop < 12; stop++) {
      await page.keyboard.press("Tab");
      if (await onCard()) break;
    }
    await expect(focused.getByTestId("task-name")).toHaveText(next);
    await expect(focused).toBeInViewport();
  }
});

async function display(page: Page, row: string, choice: string) {
  await page.getByTestId("display-button").click();
  await page.getByTestId("display-panel").getByText(row, { exact: true }).click();
  await page.getByRole("menuitem", { name: choice, exact: true }).click();
  await expect(page.getByTestId("display-panel")).toHaveCount(0);
}

test("grouped by due date and by assignee, the board shows those columns with their tasks", async ({ page, standIn }) => {
  await openBoard(page, standIn);
  await display(page, "Group by", "Due Date");
  await expect(page.getByTestId("board")).toHaveAttribute("data-group", "duedate");
  const due = await page.getByTestId("column").evaluateAll((els) => els.map((e) => e.getAttribute("data-name")));
  expect(due).toEqual(["Today", "Next 7 Days", "Overdue", "Later", "No Due Date"]);
  // The demo's task due today.
  await expect(column(page, "Today").getByTestId("task-name").getByText("Set up the release pipeline")).toBeVisible();

  await display(page, "Group by", "Assignee");
  await expect(page.getByTestId("board")).toHaveAttribute("data-group", "assignee");
  await expect.poll(async () => (await page.getByTestId("column").count()) > 1).toBe(true);
  const sam = column(page, "Sam");
  await expect(sam.getByTestId("task").first()).toBeVisible();
  // A drop into an assignee column sends that column's assignees.
  const since = Date.now();
  const alex = column(page, "Alex");
  const target = (await alex.getByTestId("column-tasks").boundingBox())!;
  const card = sam.getByTestId("task").first();
  const moving = await card.getByTestId("task-name").textContent();
  await dragTo(page, card, { x: target.x + target.width / 2, y: target.y + 10 }, alex);
  const { users } = standIn.seedInfo;
  await expect.poll(async () => (await sentUpdates(standIn, since)).map((v) => v.users)).toEqual([[users.alex]]);
  await expect(alex.getByTestId("task-name").getByText(moving!, { exact: true })).toBeVisible();
});

test('"Move to" another space puts the task into that board\'s first column', async ({ page, standIn }) => {
  const { marketing } = standIn.seedInfo.spaces;
  await openBoard(page, standIn);
  await task(page, "Upgrade the editor").click({ button: "right" });
  await page.getByRole("menuitem", { name: "Move to" }).hover();
  await page.getByRole("menuitem", { name: "Marketing" }).click();
  await expect(page.getByTestId("toast").filter({ hasText: "Task was successfully moved to Marketing" })).toBeVisible({ timeout: 15_000 });
  const first = (await standIn.records<StateRec>("StateProject")).filter((s) => s.project === marketing).sort((a, b) => a.position - b.position)[0];
  await expect.poll(async () => (await taskRec(standIn, "Upgrade the editor")).stateProject).toBe(first.id);
  await page.goto(`/${marketing}/tasks`);
  await expect(column(page, first.value).getByTestId("task-name").getByText("Upgrade the editor", { exact: true })).toBeVisible({ timeout: 20_000 });
});

test('"New Task" on the page of tasks in no list makes a task in no list, which stays on that page', async ({ page, standIn }) => {
  const { marketing } = standIn.seedInfo.spaces;
  await standIn.signIn(page.context());
  await page.goto(`/${marketing}/tasks/unassigned`);
  await expect(page.getByTestId("tasks-page")).toBeVisible({ timeout: 20_000 });
  // A new task goes into the space's backlog.
  await expect(column(page, "Backlog").getByTestId("task")).toHaveCount(1, { timeout: 20_000 });
  await page.getByTestId("tasks-new").click();
  await page.getByRole("menuitem", { name: "New Task" }).click();
  const dialog = page.getByTestId("task-dialog");
  await expect(dialog.getByTestId("task-create")).toBeVisible({ timeout: 15_000 });
  await expect(dialog).toContainText("Unassigned List");
  await dialog.locator("#text-area").fill("Order the team shirts");
  await dialog.getByTestId("task-create").click();
  await expect(dialog).toHaveCount(0);
  await expect.poll(async () => (await taskRec(standIn, "Order the team shirts"))?.id, { timeout: 10_000 }).toBeTruthy();
  expect((await standIn.records<{ name: string; sprint: string | null }>("Task")).find((t) => t.name === "Order the team shirts")?.sprint ?? null).toBeNull();
  const shown = column(page, "Backlog").getByTestId("task-name").getByText("Order the team shirts", { exact: true });
  await expect(shown).toBeVisible({ timeout: 15_000 });
  // Still there once the server's answer is in.
  await page.reload();
  await expect(shown).toBeVisible({ timeout: 20_000 });
});

test("a subtask's card has the board's menu, with Move to; each copy says Link copied", async ({ page, context, standIn }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await openBoard(page, standIn);
  await task(page, "Pick the card colours").click({ button: "right" });
  const menu = page.getByTestId("task-menu");
  await expect(menu.getByRole("menuitem", { name: "Move to" })).toBeVisible();
  await expect(menu.getByRole("menuitem", { name: "Open", exact: true })).toHaveCount(0);
  await expect(menu.getByRole("menuitem", { name: "Edit", exact: true })).toHaveCount(0);
  await menu.getByRole("menuitem", { name: "Copy branch name" }).click();
  await expect(page.getByTestId("toast").filter({ hasText: "Link copied" })).toBeVisible();
});

test("the order chip reads By and the order's name in lower case; a due-date column's quick row shows that column's icon", async ({ page, standIn }) => {
  await page.addInitScript((space) => {
    localStorage.setItem(`filters_${space}_tasks`, JSON.stringify({ grid: true, filter: "all", group: "duedate", order: "duedate", asc: true, completed: "all" }));
  }, standIn.seedInfo.spaces.engineering);
  await openTasks(page, standIn);
  await expect(page.getByTestId("display-chip-order")).toContainText("By due date");
  const today = column(page, "Today");
  await expect(today.getByTestId("task").first()).toBeVisible({ timeout: 20_000 });
  await today.getByTestId("quick-task-open").click();
  await expect(today.getByTestId("quick-task").locator("svg[data-state-shape]")).toHaveAttribute("data-state-shape", "half");
});

test("the display menu's choice is kept per space", async ({ page, standIn }) => {
  const { engineering, marketing } = standIn.seedInfo.spaces;
  await openBoard(page, standIn);
  await page.getByTestId("display-button").click();
  await page.getByTestId("display-view").getByText("List").click();
  await expect(page.getByTestId("board")).toHaveAttribute("data-view", "list");
  const view = (v: string) => expect(page.getByTestId("board")).toHaveAttribute("data-view", v, { timeout: 20_000 });
  await page.reload();
  await view("list");
  await page.goto(`/${marketing}/tasks`);
  await view("board");
  await page.goto(`/${engineering}/tasks`);
  await view("list");
});

test.describe("bulk actions in List view", () => {
  async function openList(page: Page, standIn: StandIn, space: string = standIn.seedInfo.spaces.engineering) {
    await page.addInitScript((space) => {
      localStorage.setItem(`filters_${space}_tasks`, JSON.stringify({ grid: false, filter: "all", group: "section", order: "default", asc: true, completed: "week" }));
    }, space);
    await openTasks(page, standIn, space);
    await expect(page.getByTestId("board")).toHaveAttribute("data-view", "list", { timeout: 20_000 });
    if (space !== "overview") await expect(column(page, "To do").getByTestId("task")).toHaveCount(10, { timeout: 20_000 });
  }
  async function select(page: Page, ...tasks: string[]) {
    for (const name of tasks) {
      await task(page, name).hover();
      await task(page, name).getByTestId("checkbox-box").click();
    }
    await expect(page.getByTestId("bulk-count")).toHaveText(String(tasks.length));
  }
  const bar = (page: Page) => page.getByTestId("bulk-actions");

  test("a tag applies to every selected task; a refusal shows the server's text and counts only the others", async ({ page, standIn }) => {
    await openList(page, standIn);
    const bug = (await standIn.records<{ id: string; name: string }>("Tag")).find((t) => t.name === "bug")!;
    await standIn.fail("EdiTask", { message: "Not allowed for this task", times: 1 });
    await select(page, "Write API docs", "Triage the crash reports", "Add keyboard shortcuts");
    await bar(page).getByRole("button", { name: "Tags" }).click();
    await page.getByRole("menuitem", { name: "bug" }).click();
    await expect(page.getByTestId("toast").filter({ hasText: "Not allowed for this task" })).toBeVisible({ timeout: 15_000 });
    await expect(page.getByTestId("toast").filter({ hasText: "Tags updated" })).toContainText("2 Tasks", { timeout: 15_000 });
    await expect(bar(page)).toHaveCount(0);
    const tagged = (await standIn.records<TaskRec>("Task")).filter((t) => t.tags?.includes(bug.id)).map((t) => t.name);
    expect(tagged.filter((n) => ["Write API docs", "Triage the crash reports", "Add keyboard shortcuts"].includes(n))).toHaveLength(2);
  });

  test("on the all-spaces board, State offers the states the selected tasks' spaces share, each task taking its own space's", async ({ page, standIn }) => {
    const { engineering, marketing } = standIn.seedInfo.spaces;
    await openList(page, standIn, "overview");
    const stateMenu = async () => {
      await bar(page).getByRole("button", { name: "State" }).click();
      return page.getByRole("menu");
    };
    // Marketing alone: its own states, its backlog and finishing column included.
    await select(page, "Prepare the newsletter");
    await expect((await stateMenu()).getByRole("menuitem")).toHaveText(["To do", "In progress", "Review", "Done", "Backlog", "Completed"]);
    await page.keyboard.press("Escape");
    // With an Engineering task too: only what both spaces have.
    await task(page, "Set up the release pipeline").hover();
    await task(page, "Set up the release pipeline").getByTestId("checkbox-box").click();
    await expect(page.getByTestId("bulk-count")).toHaveText("2");
    const menu = await stateMenu();
    await expect(menu.getByRole("menuitem")).toHaveText(["To do", "In progress", "Review", "Done"]);
    await menu.getByRole("menuitem", { name: "Done" }).click();
    await expect(page.getByTestId("toast").filter({ hasText: "Moved to Done" })).toContainText("2 Tasks", { timeout: 15_000 });
    const done = Object.fromEntries((await standIn.records<StateRec>("StateProject")).filter((s) => s.value === "Done").map((s) => [s.project, s.id]));
    await expect.poll(async () => [(await taskRec(standIn, "Prepare the newsletter")).stateProject, (await taskRec(standIn, "Set up the release pipeline")).stateProject])
      .toEqual([done[marketing], done[engineering]]);
  });

  test("a bulk delete asks, then removes the selected tasks", async ({ page, standIn }) => {
    await openList(page, standIn);
    await select(page, "Cache the avatar images", "Localise the settings page");
    await bar(page).getByRole("button", { name: "Delete" }).click();
    await expect(page.getByText("Are you sure you want to delete these tasks? They will be moved", { exact: false })).toBeVisible();
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
    // The rows crumble away before the deletions are sent.
    await expect(page.getByTestId("toast").filter({ hasText: "Deleted" })).toContainText("2 Tasks", { timeout: 20_000 });
    await expect(task(page, "Cache the avatar images")).toHaveCount(0);
    await expect(task(page, "Localise the settings page")).toHaveCount(0);
    await expect.poll(async () => (await standIn.records<TaskRec>("Task")).filter((t) => ["Cache the avatar images", "Localise the settings page"].includes(t.name) && !t.deletedAt)).toEqual([]);
  });
});
