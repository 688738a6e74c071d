import { test, expect } from "../support/fixtures.ts";

// The page's clock stands still on a Wednesday morning; the records the home page shows are placed around it.
const NOW = new Date("2031-03-12T09:30:00.000Z");
const at = (iso: string) => `2031-03-${iso}.000Z`;

test.use({ timezoneId: "UTC", locale: "en-US" });

test.beforeEach(async ({ context, page, standIn }) => {
  const { users, spaces, meetingroom, team } = standIn.seedInfo;
  const doneState = (await standIn.records<{ id: string; project: string; value: string }>("StateProject"))
    .find((s) => s.project === spaces.engineering && s.value === "Done")!.id;
  // The demo's own events lie around the real day, and its series would reach any day: this test sets its own.
  for (const e of await standIn.records<{ id: string }>("Event")) await standIn.change("Event", e.id, { deletedAt: "2020-01-01T00:00:00.000Z" });
  await standIn.seed({
    Event: [
      { title: "Overnight deploy", type: "Event", startDate: at("11T23:00:00"), endDate: at("12T01:00:00"), author: users.demo, team, recurring: "" },
      { title: "Planning", type: "Event", startDate: at("12T14:00:00"), endDate: at("12T15:00:00"), author: users.alex, usersAccepted: [users.demo], team, recurring: "" },
      { title: "Design review", type: "Meeting", startDate: at("13T10:00:00"), endDate: at("13T11:00:00"), author: users.demo, meet: meetingroom, team, recurring: "" },
      { title: "Offsite", type: "Event", startDate: at("20T08:00:00"), endDate: at("20T17:00:00"), author: users.demo, team, recurring: "" },
      { title: "Far away", type: "Event", startDate: at("30T08:00:00"), endDate: at("30T09:00:00"), author: users.demo, team, recurring: "" },
      { title: "Not mine", type: "Event", startDate: at("12T16:00:00"), endDate: at("12T17:00:00"), author: users.priya, team, recurring: "" },
    ],
    // A synchronised calendar with two items: one in a room, one with a web meeting.
    Calendar: [{ id: "cal-work", user: users.demo, selected: true, title: "Work" }],
    CalendarItem: [
      { title: "Dentist", start: at("14T11:00:00"), end: at("14T12:00:00"), location: "Main Street 4", calendar: "cal-work" },
      { title: "Vendor call", start: at("12T11:00:00"), end: at("12T11:30:00"), location: "https://meet.example.test/abc", calendar: "cal-work" },
    ],
    Task: [
      { name: "Finished already", project: spaces.engineering, stateProject: doneState, users: [users.demo], deadline: at("13T12:00:00"), updatedAt: at("12T08:00:00"), createdAt: at("01T08:00:00"), isTemplate: false },
    ],
    Wall: [{ title: "Launch brief", emoji: "📝", project: spaces.engineering, folder: null, updatedAt: at("12T09:00:00"), createdAt: at("01T09:00:00") }],
    File: [{ name: "sketch.png", type: "image/png", project: spaces.engineering, createdAt: at("10T09:30:00") }],
    Report: [
      { space: spaces.engineering, content: "## Today\n\n- **Shipped** the [board](https://x.test/b).\n", dateStart: at("12T00:00:00"), dateEnd: at("12T23:59:59") },
      { space: null, user: users.demo, content: "```\ncode only\n```", dateStart: at("11T00:00:00"), dateEnd: at("11T23:59:59") },
    ],
  });
  await page.clock.setFixedTime(NOW);
  await standIn.signIn(context);
});

test("the home page greets, and lists the user's work, the coming events, recent items and reports for its clock", async ({ page }) => {
  await page.goto("/overview");
  await expect(page.getByTestId("home")).toBeVisible({ timeout: 15_000 });

  await expect(page.getByTestId("home-greeting-text")).toHaveText("Good morning, Dana");
  await expect(page.getByTestId("home-date")).toHaveText("Wednesday, March 12");

  // Dana's own open tasks, due first and those without a date last; the finished one is left out.
  await expect(page.getByTestId("home-task-name")).toHaveText([
    "Prepare the newsletter",
    "Review the error texts",
    "Audit the dependency licences",
    "Read the onboarding guide",
  ]);

  // Today (the one since last night too), tomorrow, then the weekday; not others' events, nothing beyond 14 days.
  await expect(page.getByTestId("home-event-day")).toHaveText(["Today · Wed, Mar 12", "Tomorrow · Thu, Mar 13", "Friday · Fri, Mar 14", "Thursday · Thu, Mar 20"]);
  await expect(page.getByTestId("home-event-title")).toHaveText(["Overnight deploy", "Vendor call", "Planning", "Design review", "Dentist", "Offsite"]);
  await expect(page.getByTestId("home-event").filter({ hasText: "Dentist" })).toContainText("11:00 AM – 12:00 PM · Main Street 4");
  await expect(page.getByTestId("home-event").filter({ hasText: "Vendor call" })).not.toContainText("·");
  await expect(page.getByTestId("home-event").filter({ hasText: "Design review" }).getByTestId("home-event-join")).toBeVisible();
  await expect(page.getByTestId("home-event").filter({ hasText: "Planning" }).getByTestId("home-event-join")).toHaveCount(0);

  // The newest items first, dated from the page's clock.
  const recent = page.getByTestId("home-recent");
  await expect(recent.nth(0).getByTestId("home-recent-name")).toHaveText("Launch brief");
  await expect(recent.nth(0).getByTestId("home-recent-date")).toHaveText("30m ago");
  await expect(recent.nth(1).getByTestId("home-recent-name")).toHaveText("sketch.png");
  await expect(recent.nth(1).getByTestId("home-recent-date")).toHaveText("2d ago");

  // The latest report of each space and Dana's own, newest first.
  const reports = page.getByTestId("home-report");
  await expect(reports.nth(0).getByTestId("home-report-name")).toHaveText("Engineering");
  await expect(reports.nth(0).getByTestId("home-report-day")).toHaveText("Today");
  await expect(reports.nth(0).getByTestId("home-report-preview")).toHaveText("Today Shipped the board.");
  await expect(reports.nth(1).getByTestId("home-report-name")).toHaveText("My Daily report");
  await expect(reports.nth(1).getByTestId("home-report-day")).toHaveText("Yesterday");
  await expect(reports.nth(1).getByTestId("home-report-preview")).toHaveText("");
});

test("a task added on all spaces goes to the personal space, due now, and shows in the list", async ({ page, standIn }) => {
  await page.goto("/overview");
  await expect(page.getByTestId("home-task-name").first()).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("home-quick-add").click();
  const input = page.getByTestId("home-quick-add-input");
  await expect(input).toBeFocused();
  await input.fill("Call the printer");
  await input.press("Enter");
  await expect(input).toHaveValue("");
  await expect(page.getByTestId("home-task-name").filter({ hasText: "Call the printer" })).toHaveCount(1);
  await expect.poll(async () => (await standIn.records<{ name: string; project: string; users: string[]; deadline: string }>("Task")).find((t) => t.name === "Call the printer"))
    .toMatchObject({ project: standIn.seedInfo.spaces.personal, users: [standIn.seedInfo.users.demo], deadline: NOW.toISOString() });
});

test("Join and an external row open the address a location carries after a label", async ({ page, standIn }) => {
  const { users, team } = standIn.seedInfo;
  await standIn.seed({
    Event: [{ title: "Zoom standup", type: "Event", startDate: at("12T12:00:00"), endDate: at("12T12:15:00"), author: users.demo, team, recurring: "", location: "Zoom: https://meet.example.test/abc" }],
    CalendarItem: [{ title: "Partner sync", start: at("13T15:00:00"), end: at("13T15:30:00"), location: "Teams: https://teams.example.test/xyz.", calendar: "cal-work" }],
  });
  await page.goto("/overview");
  const standup = page.getByTestId("home-event").filter({ hasText: "Zoom standup" });
  await expect(standup.getByTestId("home-event-join")).toBeVisible({ timeout: 15_000 });
  // The address is what the row offers, so the label's text is not repeated beside the time.
  await expect(standup).not.toContainText("·");

  await page.evaluate(() => {
    (window as any).__opened = [];
    window.open = (url?: string | URL) => ((window as any).__opened.push(String(url)), null);
  });
  await standup.getByTestId("home-event-join").click();
  await page.getByTestId("home-event").filter({ hasText: "Partner sync" }).click();
  await expect.poll(() => page.evaluate(() => (window as any).__opened)).toEqual(["https://meet.example.test/abc", "https://teams.example.test/xyz"]);
});
