import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";

test.describe.configure({ timeout: 60_000 });

async function openDashboard(page: Page) {
  await page.goto("/overview");
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
}

const badge = (page: Page) => page.getByTestId("notifications-badge");
const modal = (page: Page) =>
  page.evaluate(() => (window as unknown as { __frame: { store: { getState(): { modal?: unknown } } } }).__frame.store.getState().modal ?? null);

test("a pushed notification appears in the centre and opens its task", async ({ page, context, standIn }) => {
  const { users, spaces } = standIn.seedInfo;
  await standIn.signIn(context);
  await openDashboard(page);
  // The seeded notifications not yet read.
  const before = (await standIn.records("Notification")).filter((n) => n.user === users.demo && !n.read).length;
  await expect(badge(page)).toHaveText(String(before));

  const [task] = (await standIn.records("Task")).filter((t) => t.project === spaces.engineering && !t.deletedAt && !t.parentTask);
  const record = {
    id: "5eed0000000000000000ff01", user: users.demo, type: "task", description: `Assign you to ${task.name} 🆕`, read: false, marked: false,
    author: users.alex, project: spaces.engineering, task: task.id, createdAt: new Date().toISOString(),
  };
  await standIn.seed({ Notification: [record] });
  await expect.poll(async () => (await standIn.push("subNotification", record, [users.demo])).delivered, { timeout: 10_000 }).toBeGreaterThan(0);

  // The toast names the author and says what came; the bell counts it.
  await expect(page.getByTestId("toast").filter({ hasText: `Assign you to ${task.name}` })).toBeVisible();
  await expect(badge(page)).toHaveText(String(before + 1));

  await page.getByTestId("topbar-notifications").click();
  const first = page.getByTestId("notification-row").first();
  await expect(first).toHaveAttribute("data-id", record.id);
  await expect(first.getByTestId("notification-task")).toHaveText(task.name);
  await expect(first.getByTestId("notification-space")).toHaveText("Engineering");
  await first.click();
  await expect.poll(() => modal(page)).toEqual({ type: "task", file: { id: task.id } });
  await expect.poll(async () => (await standIn.records("Notification")).find((n) => n.id === record.id)?.marked).toBe(true);
});

test("marking all read clears the unread count, on the bell and on the server, and the dots stay until clicked", async ({ page, context, standIn }) => {
  const { users } = standIn.seedInfo;
  await standIn.signIn(context);
  await openDashboard(page);
  await expect(badge(page)).toBeVisible();
  const unmarked = (await standIn.records("Notification")).filter((n) => n.user === users.demo && !n.marked).length;

  await page.getByTestId("topbar-notifications").click();
  await expect(page.getByTestId("notifications-popover")).toBeVisible();
  await expect(badge(page)).toHaveCount(0);
  await expect.poll(async () => (await standIn.records("Notification")).filter((n) => n.user === users.demo && !n.read).length).toBe(0);
  await expect(page.getByTestId("notification-dot")).toHaveCount(unmarked);
  await expect(page.getByTestId("notifications-pill")).toHaveText(String(unmarked));
});

test("an invitation answered from the centre keeps every other member's answer", async ({ page, context, standIn }) => {
  const { users } = standIn.seedInfo;
  await standIn.signIn(context);
  await openDashboard(page);
  await page.getByTestId("topbar-notifications").click();
  const invitation = page.getByTestId("notification-row").filter({ hasText: "Roadmap walkthrough" });
  await expect(invitation.getByTestId("notification-accept")).toBeVisible();

  // Priya answers while the list is open; the page has not heard of it.
  const [roadmap] = (await standIn.records("Event")).filter((e) => e.title === "Roadmap walkthrough");
  await standIn.change("Event", roadmap.id, { usersInvited: [users.demo], usersRejected: [users.priya] });

  await invitation.getByTestId("notification-accept").click();
  await expect(page.getByTestId("toast").filter({ hasText: "You have accepted to join the event 📅 Roadmap walkthrough" })).toBeVisible();
  await expect.poll(async () => {
    const e = (await standIn.records("Event")).find((x) => x.id === roadmap.id)!;
    return { invited: e.usersInvited, accepted: e.usersAccepted, rejected: e.usersRejected };
  }).toEqual({ invited: [], accepted: [users.sam, users.demo], rejected: [users.priya] });
});
