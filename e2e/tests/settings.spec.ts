import { test, expect } from "../support/fixtures.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

const frameStyle = (page: import("@playwright/test").Page, name: string) =>
  page.getByTestId("frame").evaluate((el, n) => (el as HTMLElement).style.getPropertyValue(n), name);

test("language, dark mode and the sidebar theme chosen on the preferences tab hold after a reload", async ({ page }) => {
  await page.goto("/overview/profile");
  await expect(page.getByTestId("preferences-tab")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("profile-header")).toHaveText("My Account");

  await page.getByTestId("preferences-language").getByRole("button").click();
  await page.getByRole("menuitem", { name: "Español" }).click();
  await expect(page.getByTestId("profile-header")).toHaveText("Mi cuenta");

  await page.getByTestId("preferences-darkmode").click();
  await expect(page.locator("html")).toHaveAttribute("data-theme", "dark");
  await page.locator('[data-testid="preferences-theme"][data-theme-id="emerald"]').click();
  await expect(page.locator('[data-testid="preferences-theme"][data-theme-id="emerald"]')).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => frameStyle(page, "--theme-main")).toBe("#064E3B");

  await page.reload();
  await expect(page.getByTestId("profile-header")).toHaveText("Mi cuenta", { timeout: 15_000 });
  await expect(page.locator("html")).toHaveAttribute("data-theme", "dark");
  await expect(page.getByTestId("preferences-darkmode")).toHaveAttribute("aria-checked", "true");
  await expect(page.locator('[data-testid="preferences-theme"][data-theme-id="emerald"]')).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => frameStyle(page, "--theme-main")).toBe("#064E3B");
});

test("the profile fields save as one types, and a password change needs the current password", async ({ page, standIn }) => {
  await page.goto("/overview/profile");
  const role = page.getByTestId("preferences-role");
  await expect(role).toBeVisible({ timeout: 15_000 });
  await role.fill("Product lead");
  await expect.poll(async () => (await standIn.records<{ email: string; role?: string }>("User")).find((u) => u.email === standIn.seedInfo.demoEmail)?.role).toBe("Product lead");

  await page.getByTestId("preferences-change-password").click();
  await page.getByTestId("password-current").fill("not-my-password");
  await page.getByTestId("password-new").fill("a-new-secret-9");
  await page.getByTestId("password-confirm").fill("a-new-secret-9");
  await page.getByTestId("password-submit").click();
  await expect(page.getByTestId("password-error")).toContainText("current password");
  // The form's message is the only one.
  await expect(page.getByTestId("toast")).toHaveCount(0);
  await page.getByTestId("password-current").fill(standIn.seedInfo.demoPassword);
  await page.getByTestId("password-submit").click();
  await expect(page.getByTestId("password-form")).toHaveCount(0);
});

test("a refused restore or purge says so once, naming the item, and leaves it listed", async ({ page, standIn }) => {
  await page.goto("/overview/profile/recently-deleted");
  await expect(page.getByTestId("deleted-item-name")).toHaveText(["Retire the old wiki", "Old meeting notes"], { timeout: 15_000 });
  const row = page.getByTestId("deleted-item").filter({ has: page.getByTestId("deleted-item-name").getByText("Old meeting notes", { exact: true }) });
  for (const [operation, button, reason] of [
    ["RestoreDeletedItem", "deleted-item-restore", "Restoring is not possible now"],
    ["PurgeDeletedItem", "deleted-item-purge", "Deleting is not possible now"],
  ] as const) {
    await standIn.fail(operation, { message: reason });
    await row.hover();
    await row.getByTestId(button).click();
    if (button === "deleted-item-purge") await page.getByRole("dialog").getByRole("button", { name: "Delete", exact: true }).click();
    const told = page.getByTestId("toast").filter({ hasText: reason });
    await expect(told).toHaveCount(1);
    await expect(told).toContainText("Old meeting notes");
    await expect(row).toHaveCount(1);
  }
});

test("a deleted task is restored from the recently-deleted tab, and a deleted doc is purged for good", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const tasks = await standIn.records<{ id: string; name: string; project: string; deletedAt?: string | null; parentTask?: string | null }>("Task");
  const task = tasks.find((t) => t.project === spaces.engineering && !t.deletedAt && !t.parentTask && t.name === "Triage the crash reports")!;

  await page.goto("/overview/profile/recently-deleted");
  await expect(page.getByTestId("recently-deleted-tab")).toBeVisible({ timeout: 15_000 });
  // The demo team's bin: a task and a doc deleted earlier, newest first.
  await expect(page.getByTestId("deleted-item-name")).toHaveText(["Retire the old wiki", "Old meeting notes"]);

  const res = await page.request.post("/", {
    data: { operationName: "DelTask", query: "mutation DelTask($task: ID!) { delTask(task: $task) { id } }", variables: { task: task.id } },
  });
  expect((await res.json()).errors).toBeUndefined();
  await page.reload();
  await expect(page.getByTestId("deleted-item-name")).toHaveText(["Triage the crash reports", "Retire the old wiki", "Old meeting notes"], { timeout: 15_000 });
  const row = (name: string) => page.getByTestId("deleted-item").filter({ has: page.getByTestId("deleted-item-name").getByText(name, { exact: true }) });
  await expect(row("Triage the crash reports").getByTestId("deleted-item-line")).toHaveText("Task · Engineering · 30 days left");

  await row("Triage the crash reports").hover();
  await row("Triage the crash reports").getByTestId("deleted-item-restore").click();
  await expect(page.getByTestId("toast").getByText("Item restored")).toBeVisible();
  await expect(page.getByTestId("deleted-item-name")).toHaveText(["Retire the old wiki", "Old meeting notes"]);
  await expect.poll(async () => (await standIn.records<{ id: string; deletedAt?: string | null }>("Task")).find((t) => t.id === task.id)?.deletedAt ?? null).toBeNull();

  await row("Old meeting notes").hover();
  await row("Old meeting notes").getByTestId("deleted-item-purge").click();
  await expect(page.getByText("This doc will be permanently deleted. This action cannot be undone.")).toBeVisible();
  await page.getByRole("button", { name: "Delete", exact: true }).click();
  await expect(page.getByTestId("deleted-item-name")).toHaveText(["Retire the old wiki"]);
  await expect.poll(async () => (await standIn.records<{ title?: string }>("Wall")).some((w) => w.title === "Old meeting notes")).toBe(false);

  await page.reload();
  await expect(page.getByTestId("deleted-item-name")).toHaveText(["Retire the old wiki"], { timeout: 15_000 });
  expect((await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "PurgeDeletedItem")).toHaveLength(1);
});

test("the notification matrix saves each kind on each channel, and a category at once", async ({ page, context, standIn }) => {
  await context.grantPermissions(["notifications"]);
  // Tall enough that no row sits under the floating AI bar.
  await page.setViewportSize({ width: 1280, height: 1800 });
  await page.goto("/overview/profile/notifications");
  await expect(page.getByTestId("notifications-tab")).toBeVisible({ timeout: 15_000 });
  const box = (id: string) => page.getByTestId(id).locator("input");
  const untick = async (id: string) => {
    await page.getByTestId(id).getByTestId("checkbox-box").click();
    await expect(box(id)).not.toBeChecked();
  };
  await expect(box("category-tasks-desktop")).toBeChecked();
  await expect(box("category-tasks-email")).toBeDisabled();

  await page.getByTestId("notification-category").filter({ hasText: "Tasks" }).getByRole("button").click();
  await untick("kind-task-edit-deadline-desktop");
  await page.getByTestId("notification-category").filter({ hasText: "Reminders" }).getByRole("button").click();
  await untick("kind-reminder-chat-unread-email");
  await untick("category-videocalls-desktop");

  const stored = async () => {
    const settings = await standIn.records<{ name: string; active: boolean; user: string }>("Setting");
    return Object.fromEntries(settings.map((s) => [s.name, s.active]));
  };
  await expect.poll(stored).toEqual({
    "desktop_task-edit-deadline": false,
    "email_reminder-chat-unread": false,
    "desktop_incoming-call": false,
    "desktop_missed-call": false,
  });

  await page.reload();
  await expect(box("category-tasks-desktop")).toBeChecked({ checked: false, timeout: 15_000 });
  await expect(page.getByTestId("category-tasks-desktop").locator("input")).toHaveJSProperty("indeterminate", true);
  await expect(box("category-videocalls-desktop")).not.toBeChecked();
  await page.getByTestId("notification-category").filter({ hasText: "Reminders" }).getByRole("button").click();
  await expect(box("kind-reminder-chat-unread-email")).not.toBeChecked();
  await expect(box("kind-reminder-deadline-same-day-email")).toBeChecked();
});
