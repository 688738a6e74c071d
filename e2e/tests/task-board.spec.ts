import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";

// Drives the task board harness page (a space's columns read from the cache, the task operations
// on buttons, the live updates running) against a stand-in of its own, reset before each test.

const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");
const ENGINEERING = seedId(20);
const CLIENT_ID = /^c[0-9a-z]{24}$/;

test.describe.configure({ mode: "serial" });

const harness = useHarness("task-board");

const column = (page: Page, name: string) => page.locator(`[data-column][data-name="${name}"]`);
const inColumn = (page: Page, columnName: string, name: string) =>
  column(page, columnName).getByTestId("task-name").getByText(name, { exact: true });
const row = (page: Page, name: string) => page.getByTestId("task-row").filter({ has: page.getByTestId("task-name").getByText(name, { exact: true }) });

async function openBoard(page: Page) {
  await harness.standIn.signIn(page.context());
  await page.goto(`${harness.url}/${ENGINEERING}/tasks?space=${ENGINEERING}`);
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  await expect(page.locator("[data-column]")).toHaveCount(4);
  await expect(column(page, "To do").getByTestId("task-row")).toHaveCount(10);
  // Pushes reach the page once the socket carries its subscriptions.
  await expect.poll(async () => (await harness.standIn.sockets()).subscriptions, { timeout: 10_000 }).toBeGreaterThan(0);
}

test("a created task shows at once under its client id, stays when the server answers and after a reload, estimate included", async ({ page }) => {
  await openBoard(page);
  await harness.standIn.hold({ operation: "SetTask", times: 1 });
  const since = Date.now();
  await page.getByLabel("Task name").fill("Write the changelog");
  await page.getByLabel("Estimate in hours").fill("3");
  await page.getByRole("button", { name: "Add task" }).click();

  // While the server's answer is held back.
  const created = row(page, "Write the changelog");
  await expect(created).toHaveCount(1);
  const id = await created.getAttribute("data-id");
  expect(id).toMatch(CLIENT_ID);
  // The server has not stored it yet: what shows is the optimistic copy.
  await expect.poll(() => harness.standIn.holding()).toEqual(["SetTask"]);
  expect((await harness.standIn.records<{ id: string }>("Task")).some((t) => t.id === id)).toBe(false);
  await harness.standIn.release();

  await expect.poll(async () => (await harness.standIn.records<{ id: string }>("Task")).some((t) => t.id === id), { timeout: 10_000 }).toBe(true);
  await expect(created).toHaveCount(1);
  const sent = (await harness.standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "SetTask");
  expect(sent).toHaveLength(1);
  expect(sent[0].variables).toMatchObject({ id, name: "Write the changelog", project: ENGINEERING, length: { hours: 3, days: 0, weeks: 0 } });
  // Fields the form leaves undefined are not sent at all.
  expect(Object.keys(sent[0].variables ?? {})).not.toContain("deadline");

  await page.reload();
  await expect(page.locator("[data-column]")).toHaveCount(4);
  // On top of its column, with its estimate, from the server.
  await expect(column(page, "To do").getByTestId("task-row").first()).toHaveAttribute("data-id", id!);
  await expect(row(page, "Write the changelog")).toHaveAttribute("data-hours", "3");
});

test("a creation the server refuses is taken back and its text shown", async ({ page }) => {
  await openBoard(page);
  await harness.standIn.hold({ operation: "SetTask", times: 1 });
  await harness.standIn.fail("SetTask", { message: "Task limit reached for this space" });
  await page.getByLabel("Task name").fill("One too many");
  await page.getByRole("button", { name: "Add task" }).click();
  await expect(row(page, "One too many")).toHaveCount(1);
  await expect.poll(() => harness.standIn.holding()).toEqual(["SetTask"]);
  await harness.standIn.release();
  await expect(page.getByTestId("toast").filter({ hasText: "Task limit reached for this space" })).toBeVisible();
  await expect(row(page, "One too many")).toHaveCount(0);
  await expect(column(page, "To do").getByTestId("task-row")).toHaveCount(10);
});

test("a move the server refuses puts the task back in its column and shows the server's text", async ({ page }) => {
  await openBoard(page);
  await harness.standIn.hold({ operation: "EdiTask", times: 1 });
  await harness.standIn.fail("EdiTask", { message: "Wrong Task" });
  await page.getByRole("button", { name: "Move Write API docs" }).click();
  await expect(inColumn(page, "In progress", "Write API docs")).toBeVisible();
  await expect.poll(() => harness.standIn.holding()).toEqual(["EdiTask"]);
  await harness.standIn.release();
  await expect(page.getByTestId("toast").filter({ hasText: "Wrong Task" })).toBeVisible();
  await expect(inColumn(page, "To do", "Write API docs")).toBeVisible();
  await expect(inColumn(page, "In progress", "Write API docs")).toHaveCount(0);
});

test("another member's move reaches the board through the push, without a reload", async ({ page, browser }) => {
  await openBoard(page);
  await page.evaluate(() => ((window as unknown as { __sameLoad: boolean }).__sameLoad = true));
  const task = (await harness.standIn.records<{ id: string; name: string }>("Task")).find((t) => t.name === "Fix login redirect loop")!;
  const review = (await harness.standIn.records<{ id: string; value: string; project: string }>("StateProject")).find(
    (s) => s.project === ENGINEERING && s.value === "Review",
  )!;
  await expect(inColumn(page, "To do", task.name)).toBeVisible();

  // Alex moves it from a browser of his own.
  const alex = await browser.newContext();
  try {
    await harness.standIn.signIn(alex, "alex@tessarune.test");
    const res = await alex.request.post(`${harness.url}/`, {
      data: {
        operationName: "EdiTask",
        query: "mutation EdiTask($id: ID!, $stateProject: ID) { ediTask(id: $id, stateProject: $stateProject) { id } }",
        variables: { id: task.id, stateProject: review.id },
      },
    });
    expect((await res.json()).errors).toBeUndefined();
  } finally {
    await alex.close();
  }

  await expect(inColumn(page, "Review", task.name)).toBeVisible();
  await expect(inColumn(page, "To do", task.name)).toHaveCount(0);
  expect(await page.evaluate(() => (window as unknown as { __sameLoad?: boolean }).__sameLoad)).toBe(true);
});

test('deleting a parent with "Keep Subtasks" leaves its subtasks on the board as top-level tasks', async ({ page }) => {
  await openBoard(page);
  await page.getByRole("button", { name: "More in To do" }).click();
  const subtasks = ["Sketch the column header", "Pick the card colours"];
  for (const name of subtasks) await expect(row(page, name).getByTestId("task-parent")).toHaveText(" ↳ Design the task board");

  await page.getByRole("button", { name: "Delete Design the task board" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByText("Do you want to delete all subtasks in this task?")).toBeVisible();
  await dialog.getByRole("button", { name: "Keep Subtasks" }).click();

  await expect(row(page, "Design the task board")).toHaveCount(0);
  for (const name of subtasks) {
    await expect(row(page, name)).toHaveCount(1);
    await expect(row(page, name).getByTestId("task-parent")).toHaveCount(0);
  }
  const sent = (await harness.standIn.log({ kind: "graphql" })).filter((e) => e.operation === "DelTask");
  expect(sent.map((e) => e.variables?.delSubtasks)).toEqual([false]);

  // The server kept them too.
  await page.reload();
  await expect(page.locator("[data-column]")).toHaveCount(4);
  await expect(row(page, "Pick the card colours")).toHaveCount(1);
  await expect(row(page, "Pick the card colours").getByTestId("task-parent")).toHaveCount(0);
});
