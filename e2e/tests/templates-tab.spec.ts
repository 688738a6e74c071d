import { test, expect } from "../support/fixtures.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

type TemplateRecord = { id: string; name: string; tasks: string[]; spaces: string[]; deletedAt?: string | null };
type TaskRecord = { id: string; name: string };
type StateRecord = { project: string; value: string; icon: number; position: number };

// The demo team has seen its welcome dialog, so nothing covers the page.
test.beforeEach(async ({ standIn, context }) => {
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

test("a space template is created from the templates tab, listed in its section, and deleted after confirming", async ({ page, standIn }) => {
  await page.goto("/overview/profile/templates");
  const spaces = page.locator('[data-testid="templates-section"][data-kind="space"]');
  await expect(spaces).toBeVisible({ timeout: 15_000 });
  await expect(spaces.locator("li")).toHaveText(["No templates yet"]);

  await spaces.getByTestId("templates-create").click();
  await page.getByTestId("space-template-name").fill("Client onboarding");
  // A new space template starts with the default workflow.
  await expect(page.getByPlaceholder("State name")).toHaveCount(4);
  expect(await page.getByPlaceholder("State name").evaluateAll((xs) => xs.map((x) => (x as HTMLInputElement).value))).toEqual(["Backlog", "In Progress", "Reviewing", "Done"]);
  await page.getByText("Add state").click();
  await page.getByPlaceholder("State name").last().fill("Kick-off");
  await page.getByRole("button", { name: "Create", exact: true }).click();

  const row = spaces.getByTestId("template-row");
  await expect(row.getByTestId("template-name")).toHaveText("Client onboarding");
  await expect.poll(async () => (await standIn.records<TemplateRecord>("Template")).filter((x) => x.name === "Client onboarding" && !x.deletedAt)).toHaveLength(1);

  // Opened again, it shows the states its space was given; a renamed state is saved to that space.
  await row.getByTestId("template-open").click();
  const builder = page.getByRole("dialog", { name: "Edit · Space template" });
  await expect(builder.getByPlaceholder("State name")).toHaveCount(5);
  expect(await builder.getByPlaceholder("State name").evaluateAll((xs) => xs.map((x) => (x as HTMLInputElement).value))).toEqual([
    "Backlog", "In Progress", "Reviewing", "Done", "Kick-off",
  ]);
  await builder.getByPlaceholder("State name").nth(1).fill("Doing");
  await builder.getByRole("button", { name: "Save", exact: true }).click();
  await expect(builder).toHaveCount(0);
  const space = (await standIn.records<TemplateRecord>("Template")).find((x) => x.name === "Client onboarding")!.spaces[0];
  await expect
    .poll(async () => (await standIn.records<StateRecord>("StateProject")).filter((s) => s.project === space).sort((a, b) => a.position - b.position).map((s) => s.value))
    .toEqual(["Backlog", "Doing", "Reviewing", "Done", "Kick-off"]);

  await row.hover();
  await row.getByTestId("template-delete").click();
  await expect(page.getByText("This template will be moved to Recently Deleted and permanently deleted after 30 days.")).toBeVisible();
  await page.getByRole("button", { name: "Delete", exact: true }).click();
  await expect(spaces.locator("li")).toHaveText(["No templates yet"]);
  await expect.poll(async () => (await standIn.records<TemplateRecord>("Template")).find((x) => x.name === "Client onboarding")?.deletedAt ?? null).not.toBeNull();
});

test("a list template opens with its tasks, is renamed and loses a task; a task template opens its task", async ({ page, standIn }) => {
  await page.goto("/overview/profile/templates");
  const lists = page.locator('[data-testid="templates-section"][data-kind="list"]');
  const row = lists.getByTestId("template-row");
  await expect(row.getByTestId("template-name")).toHaveText("Sprint kick-off", { timeout: 15_000 });
  await expect(row.getByTestId("template-detail")).toHaveText("3 tasks");
  // The task template counts its task and the three subtasks.
  const tasks = page.locator('[data-testid="templates-section"][data-kind="task"]');
  await expect(tasks.getByTestId("template-detail")).toHaveText("4 tasks");

  await row.getByTestId("template-open").click();
  const builder = page.getByRole("dialog", { name: "Edit · List template" });
  await expect(builder.getByTestId("template-task")).toHaveText(["Plan the sprint", "Groom the backlog", "Sprint review"]);
  await builder.getByTestId("list-template-name").fill("Sprint start");
  const groom = builder.getByTestId("template-task").filter({ hasText: "Groom the backlog" });
  await groom.hover();
  await groom.getByRole("button", { name: "Delete" }).click();
  await builder.getByRole("button", { name: "Save", exact: true }).click();
  await expect(builder).toHaveCount(0);
  await expect(row.getByTestId("template-name")).toHaveText("Sprint start");
  await expect(row.getByTestId("template-detail")).toHaveText("2 tasks");
  const stored = (await standIn.records<TemplateRecord>("Template")).find((x) => x.name === "Sprint start")!;
  const names = new Map((await standIn.records<TaskRecord>("Task")).map((t) => [t.id, t.name]));
  expect(stored.tasks.map((id) => names.get(id))).toEqual(["Plan the sprint", "Sprint review"]);

  await tasks.getByTestId("template-open").click();
  const dialog = page.getByTestId("task-dialog");
  await expect(dialog.locator("#text-area")).toHaveValue("Bug report", { timeout: 15_000 });
});

test("a task added to a list template is made in the task dialog, and the list dialog comes back with it", async ({ page, standIn }) => {
  await page.goto("/overview/profile/templates");
  const lists = page.locator('[data-testid="templates-section"][data-kind="list"]');
  await lists.getByTestId("template-open").click({ timeout: 15_000 });
  const builder = page.getByRole("dialog", { name: "Edit · List template" });
  await expect(builder.getByTestId("template-task")).toHaveCount(3);

  await builder.getByText("Add task").click();
  await expect(builder).toHaveCount(0);
  const dialog = page.getByTestId("task-dialog");
  await expect(dialog.getByTestId("task-create")).toBeVisible({ timeout: 15_000 });
  await dialog.locator("#text-area").fill("Retrospective");
  await dialog.getByTestId("task-create").click();
  await expect(dialog).toHaveCount(0);

  await expect(builder.getByTestId("template-task")).toHaveText(["Plan the sprint", "Groom the backlog", "Sprint review", "Retrospective"]);
  await builder.getByRole("button", { name: "Save", exact: true }).click();
  await expect(builder).toHaveCount(0);
  await expect(lists.getByTestId("template-detail")).toHaveText("4 tasks");
  const made = (await standIn.records<TaskRecord & { isTemplate: boolean }>("Task")).find((t) => t.name === "Retrospective")!;
  expect(made.isTemplate).toBe(true);
  expect((await standIn.records<TemplateRecord>("Template")).find((x) => x.name === "Sprint kick-off")!.tasks).toContain(made.id);
});

test("a task template is made from the task dialog and lists under the task templates", async ({ page, standIn }) => {
  await page.goto("/overview/profile/templates");
  const tasks = page.locator('[data-testid="templates-section"][data-kind="task"]');
  await tasks.getByTestId("templates-create").click({ timeout: 15_000 });
  const dialog = page.getByTestId("task-dialog");
  await expect(dialog.getByTestId("task-create")).toBeVisible({ timeout: 15_000 });
  await dialog.locator("#text-area").fill("  Incident follow-up ");
  await dialog.getByTestId("task-create").click();
  await expect(dialog).toHaveCount(0);
  await expect(tasks.getByTestId("template-name")).toHaveCount(2);
  await expect(tasks.getByTestId("template-name").filter({ hasText: "Incident follow-up" })).toHaveText("Incident follow-up");
  const made = (await standIn.records<TaskRecord & { isTemplate: boolean }>("Task")).find((t) => t.name.trim() === "Incident follow-up")!;
  expect(made.isTemplate).toBe(true);
  expect((await standIn.records<TemplateRecord>("Template")).find((x) => x.name === "Incident follow-up")!.tasks).toEqual([made.id]);
});
