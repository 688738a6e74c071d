import { test, expect } from "../support/fixtures.ts";

test.use({ locale: "en-US" });

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

test("the meetings page lists a recording with its source, report and transcription", async ({ page, standIn }) => {
  const { spaces, users } = standIn.seedInfo;
  // A second, older recording without a report or transcription (only spaces count as none).
  await standIn.seed({
    File: [{ name: "Standup.webm", type: "video/webm", size: 2048, category: "recordings", project: spaces.engineering, author: users.alex, report: "   ", transcription: null, createdAt: "2020-05-04T10:00:00.000Z" }],
  });
  await page.goto("/overview/meets");
  await page.getByTestId("meets-tab-recordings").click({ timeout: 15_000 });

  const rows = page.getByTestId("recording-row");
  await expect(rows.getByTestId("recording-name")).toHaveText(["Weekly sync recording.webm", "Standup.webm"]);
  const weekly = rows.first();
  await expect(weekly.getByTestId("recording-type")).toHaveText("Meeting Room");
  await expect(weekly.getByTestId("recording-source")).toContainText("Weekly sync");
  const standup = rows.nth(1);
  await expect(standup.getByTestId("recording-type")).toHaveText("Space");
  await expect(standup.getByTestId("recording-source")).toContainText("Engineering");
  await expect(standup.getByTestId("recording-no-report")).toBeVisible();
  await expect(standup.getByTestId("recording-no-transcription")).toBeVisible();

  await weekly.getByTestId("recording-transcription").click();
  const details = page.getByTestId("recording-details");
  await expect(details).toHaveAttribute("data-mode", "transcription");
  await expect(details.getByRole("heading", { name: "Weekly sync recording.webm" })).toBeVisible();
  await expect(details.getByTestId("recording-details-body").locator("strong")).toHaveText(["Alex", "Sam", "Dana"]);
  await expect(details).toContainText("The columns now collapse, and the cards show their tags.");
  await page.keyboard.press("Escape");
  await weekly.getByTestId("recording-report").click();
  await expect(page.getByTestId("recording-details-body").getByRole("heading", { level: 2 })).toHaveText("Weekly sync");

  // The source button leads to the meeting room's conversation.
  await page.keyboard.press("Escape");
  await weekly.getByTestId("recording-source").click();
  await expect(page).toHaveURL(new RegExp(`/chats/${standIn.seedInfo.meetingroom}$`));
});

test("scheduled meetings: the author has no answer, and going changes only the user's own answer", async ({ page, standIn }) => {
  const { users, team, meetingroom } = standIn.seedInfo;
  const start = new Date(Date.now() + 2 * 86_400_000);
  await standIn.seed({
    Event: [{
      id: "e2e0000000000000000000a1", title: "Roadmap review", type: "meeting", recurring: "", meet: meetingroom, author: users.alex, team,
      startDate: start.toISOString(), endDate: new Date(start.getTime() + 3_600_000).toISOString(),
      usersInvited: [users.demo, users.sam], usersAccepted: [], usersRejected: [], deletedAt: null,
    }],
  });
  await page.goto("/overview/meets");
  const row = (title: string) => page.getByTestId("meeting-row").filter({ has: page.getByTestId("meeting-title").getByText(title, { exact: true }) });
  await expect(row("Roadmap review")).toBeVisible({ timeout: 15_000 });
  await expect(row("Weekly sync").getByTestId("meeting-answer")).toHaveCount(0);
  await expect(row("Weekly sync").getByTestId("meeting-join")).toBeVisible();
  await expect(row("Roadmap review").getByTestId("meeting-answer")).toHaveText("Going?");

  // Sam accepts meanwhile; this page still holds Sam as invited.
  await standIn.change("Event", "e2e0000000000000000000a1", { usersInvited: [users.demo], usersAccepted: [users.sam] });
  await row("Roadmap review").getByTestId("meeting-answer").click();
  await page.getByTestId("meeting-answer-going").click();
  await expect(row("Roadmap review").getByTestId("meeting-answer")).toHaveText("Going");
  await expect
    .poll(async () => (await standIn.records<{ id: string; usersAccepted: string[]; usersInvited: string[] }>("Event")).find((e) => e.id === "e2e0000000000000000000a1"))
    .toMatchObject({ usersAccepted: [users.sam, users.demo], usersInvited: [] });
});

test("start a meeting opens the new room, which its page finds even when the server is slow to make it", async ({ page, context, standIn }) => {
  await standIn.delay(2500, { operation: "InitiateMeetingroom", times: 1 });
  await page.goto("/overview/meets");
  // The header's actions, and the right-click menu's, start before they schedule.
  await expect(page.getByTestId("meets-page").getByRole("button", { name: /Meeting$/ })).toHaveText(["Start a Meeting", "Schedule Meeting"], { timeout: 15_000 });
  await page.getByTestId("meets-page").click({ button: "right", position: { x: 400, y: 300 } });
  await expect(page.getByRole("menuitem")).toHaveText(["Start a Meeting", "Schedule Meeting"]);
  await page.keyboard.press("Escape");
  const opened = context.waitForEvent("page");
  await page.getByTestId("meets-start").click({ timeout: 15_000 });
  const room = await opened;
  await expect(room).toHaveURL(/\/meetingroom\/[a-z0-9]{25}$/);
  // A member of the team: the join button, never the guest form.
  await expect(room.getByRole("button", { name: "Join meeting" })).toBeVisible({ timeout: 20_000 });
  await expect(room.getByTestId("guest-form")).toHaveCount(0);
  const id = room.url().split("/").pop();
  expect((await standIn.records<{ id: string }>("Meetingroom")).some((r) => r.id === id)).toBe(true);
});

test("with only past meetings the list shows its empty state, then the past ones; scheduling opens the event dialog", async ({ page, standIn }) => {
  const { users, team, meetingroom } = standIn.seedInfo;
  for (const e of await standIn.records<{ id: string }>("Event")) await standIn.change("Event", e.id, { deletedAt: "2020-01-01T00:00:00.000Z" });
  const start = new Date(Date.now() - 3 * 86_400_000);
  await standIn.seed({
    Event: [{
      title: "Old retro", type: "meeting", recurring: "", meet: meetingroom, author: users.alex, team, usersInvited: [], usersAccepted: [users.demo],
      usersRejected: [], startDate: start.toISOString(), endDate: new Date(start.getTime() + 3_600_000).toISOString(), deletedAt: null,
    }],
  });
  await page.goto("/overview/meets");
  await expect(page.getByTestId("meetings-heading")).toHaveText(["Scheduled Meetings0", "Past Scheduled Meetings1"], { timeout: 15_000 });
  await expect(page.getByTestId("meetings-empty")).toContainText("Looks like no scheduled meetings were uploaded");
  const old = page.getByTestId("meeting-row");
  await expect(old).toHaveAttribute("data-past", "true");
  await expect(old.getByTestId("meeting-badge")).toHaveText("Past");
  await expect(old.getByTestId("meeting-join")).toHaveCount(0);
  await expect(old.getByTestId("meeting-answer")).toHaveCount(0);

  await page.getByTestId("meetings-empty-schedule").click();
  await expect(page.getByTestId("event-dialog")).toBeVisible();
  await expect(page.getByTestId("event-meeting-box")).toBeVisible();
});

test("a recording opened in the gallery shows its transcription and report from the gallery's header", async ({ page }) => {
  await page.goto("/overview/meets");
  await page.getByTestId("meets-tab-recordings").click({ timeout: 15_000 });
  await page.getByTestId("recording-name").filter({ hasText: "Weekly sync recording.webm" }).click();
  await expect(page.getByTestId("gallery-title")).toContainText("Weekly sync recording.webm", { timeout: 10_000 });
  const header = page.getByTestId("gallery-header");
  await header.getByRole("button", { name: "View transcription" }).click();
  const details = page.getByTestId("recording-details");
  await expect(details).toHaveAttribute("data-mode", "transcription");
  await expect(details).toContainText("The columns now collapse, and the cards show their tags.");
  await page.keyboard.press("Escape");
  await expect(details).toBeHidden();
  await header.getByRole("button", { name: "View report" }).click();
  await expect(page.getByTestId("recording-details")).toHaveAttribute("data-mode", "report");
});
