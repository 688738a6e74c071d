import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

// Several tests load the whole workspace more than once.
test.describe.configure({ timeout: 60_000 });

/** Today at the given local time, as the stand-in stores dates. */
const today = (hours: number, minutes = 0, days = 0) => {
  const d = new Date();
  d.setDate(d.getDate() + days);
  d.setHours(hours, minutes, 0, 0);
  return d.toISOString();
};

/** The dashboard with the calendar drawer open on today. */
async function openDrawer(page: Page) {
  await page.goto("/overview");
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("topbar-calendar").click();
  await expect(page.getByTestId("agenda")).toBeVisible({ timeout: 10_000 });
}

const row = (page: Page, title: string) => page.getByTestId("agenda-row").filter({ has: page.getByTestId("agenda-row-title").getByText(title, { exact: true }) });

/** An event of the demo team made for a test; relations are ids. */
function seedEvent(standIn: StandIn, fields: Record<string, unknown>) {
  const { users, team } = standIn.seedInfo;
  return standIn.seed({
    Event: [{
      description: "", type: "Event", recurring: "", meet: null, author: users.demo, usersInvited: [], usersAccepted: [], usersRejected: [],
      team, createdAt: new Date().toISOString(), deletedAt: null, ...fields,
    }],
  });
}

test("a repeating meeting made in the drawer, overnight, shows on the month calendar and in the drawer; a refused save keeps the dialog", async ({ page, context, standIn }) => {
  // Many steps, each a round of the loaded page.
  test.setTimeout(120_000);
  await standIn.signIn(context);
  await openDrawer(page);
  await page.getByTestId("agenda-new-event").click();
  const dialog = page.getByTestId("event-dialog");
  await expect(dialog).toBeVisible();
  await page.getByTestId("event-title").fill("Night shift handover");
  await page.getByTestId("event-repeat").click();
  await page.getByTestId("repeat-Weekly").click();
  await expect(page.getByTestId("event-repeat")).toHaveText("Weekly");
  // The menu gives the focus back as it goes; the time picker opens after that.
  await expect(page.getByTestId("repeat-Weekly")).toBeHidden();
  await page.getByTestId("event-time").click();
  // An end not after the start is refused; a late start carries the end past midnight.
  await page.getByTestId("event-time-start").fill("22:00");
  await page.getByTestId("event-time-end").fill("22:30");
  await expect(page.getByTestId("event-time")).toHaveText("22:00 - 22:30");
  await page.getByTestId("event-time-end").fill("01:00");
  await expect(page.getByTestId("event-time-end")).toHaveValue("22:30");
  await page.getByTestId("event-time-end").fill("21:00");
  await expect(page.getByTestId("event-time-end")).toHaveValue("22:30");
  await expect(page.getByTestId("event-time")).toHaveText("22:00 - 22:30");
  await page.getByTestId("event-time-start").fill("23:30");
  await expect(page.getByTestId("event-duration")).toHaveText("1h");
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("event-time")).toHaveText("23:30 - 00:30");
  await page.getByTestId("event-generate-link").click();
  await expect(page.getByTestId("event-meeting-address")).toContainText("/meetingroom/");
  await expect(page.getByTestId("event-submit")).toHaveText("Create meeting");

  // The server refuses once: the dialog stays with what was typed.
  await standIn.fail("SetEvent", { message: "The calendar is busy", times: 1 });
  await page.getByTestId("event-submit").click();
  await expect(page.getByTestId("toast").getByText("The calendar is busy")).toBeVisible();
  await expect(dialog).toBeVisible();
  await expect(page.getByTestId("event-title")).toHaveValue("Night shift handover");

  await page.getByTestId("event-submit").click();
  await expect(dialog).toBeHidden();
  const [stored] = (await standIn.records("Event")).filter((e) => e.title === "Night shift handover");
  expect(stored).toMatchObject({ type: "Meeting", recurring: "Weekly", author: standIn.seedInfo.users.demo });
  expect(stored.meet).toBeTruthy();
  expect(new Date(stored.startDate).getTime()).toBe(new Date(today(23, 30)).getTime());
  expect(new Date(stored.endDate).getTime()).toBe(new Date(today(0, 30, 1)).getTime());

  // Today's row, and a meeting dot on today's cell.
  await expect(row(page, "Night shift handover")).toHaveAttribute("data-kind", "meeting");
  await expect(row(page, "Night shift handover").getByTestId("agenda-row-time")).toContainText("–");
  const calendar = page.getByTestId("calendar");
  const dot = (day: number) => calendar.locator(`[data-day="${day}"] span span[style*="rgb(253, 63, 103)"]`);
  await expect(dot(new Date().getDate())).toHaveCount(1);

  // A week on, in this month or the next: the occurrence's dot and its row.
  const next = new Date();
  next.setDate(next.getDate() + 7);
  if (next.getMonth() !== new Date().getMonth()) await page.getByTestId("calendar-next").click();
  await expect(dot(next.getDate())).toHaveCount(1);
  await calendar.locator(`[data-day="${next.getDate()}"]`).click();
  await expect(row(page, "Night shift handover")).toBeVisible();
});

test("two members answering one invitation at once both keep their answers", async ({ browser, standIn }) => {
  // Two members, each loading the whole workspace in a browser of their own.
  test.setTimeout(120_000);
  const { users } = standIn.seedInfo;
  await seedEvent(standIn, { title: "Roadmap review", startDate: today(23), endDate: today(23, 30), usersInvited: [users.alex, users.sam] });
  const pages: Page[] = [];
  for (const email of ["alex@tessarune.test", "sam@tessarune.test"]) {
    const context = await browser.newContext();
    await standIn.signIn(context, email);
    const page = await context.newPage();
    await openDrawer(page);
    await expect(row(page, "Roadmap review").getByTestId("agenda-accept")).toBeVisible();
    pages.push(page);
  }
  // Both answers are on their way before either arrives: each was sent with the lists as they were before.
  await standIn.hold({ operation: "ediEvent", times: 2 });
  await Promise.all(pages.map((page) => row(page, "Roadmap review").getByTestId("agenda-accept").click()));
  await expect.poll(async () => (await standIn.holding()).length).toBe(2);
  await standIn.release();
  // Both toasts are watched at once: each closes after a few seconds, whether or not the other has been seen yet.
  await Promise.all(pages.map((page) => expect(page.getByTestId("toast").getByText("You have accepted to join the event Roadmap review")).toBeVisible({ timeout: 10_000 })));

  const [stored] = (await standIn.records("Event")).filter((e) => e.title === "Roadmap review");
  expect([...stored.usersAccepted].sort()).toEqual([users.alex, users.sam].sort());
  expect(stored.usersInvited).toEqual([]);
  for (const page of pages) {
    await expect(row(page, "Roadmap review").getByTestId("agenda-replied")).toHaveText("Yes");
    await page.context().close();
  }
});

test("a refused answer claims no success and the invitation stays open", async ({ page, context, standIn }) => {
  const { users } = standIn.seedInfo;
  await seedEvent(standIn, { title: "Budget call", author: users.alex, startDate: today(23), endDate: today(23, 30), usersInvited: [users.demo] });
  await standIn.signIn(context);
  await openDrawer(page);
  await standIn.fail("ediEvent", { message: "The event was moved", times: 1 });
  await row(page, "Budget call").getByTestId("agenda-accept").click();
  await expect(page.getByTestId("toast").getByText("The event was moved")).toBeVisible();
  await expect(row(page, "Budget call").getByTestId("agenda-accept")).toBeVisible();
  await expect(page.getByTestId("toast").filter({ hasText: "You have accepted" })).toHaveCount(0);
});

test("a location that hides an address in a javascript: text shows no join button; a plain one opens only its address", async ({ page, context, standIn }) => {
  const { users } = standIn.seedInfo;
  const { ids } = await standIn.seed({ Calendar: [{ user: users.demo, selected: true, summary: "Team", backgroundColor: "#33b679", googleid: "team" }] });
  const calendar = ids.Calendar[0];
  await standIn.seed({
    CalendarItem: [
      { title: "Sneaky call", start: today(9), end: today(10), location: "javascript:alert(document.domain)//https://meet.example/abc", calendar },
      { title: "Plain call", start: today(11), end: today(12), location: "Room 2 or https://meet.example/xyz", calendar },
    ],
  });
  await standIn.signIn(context);
  await openDrawer(page);
  await expect(row(page, "Sneaky call")).toBeVisible();
  await expect(row(page, "Sneaky call").getByTestId("agenda-join")).toHaveCount(0);
  await expect(page.getByTestId("agenda-legend")).toHaveText(["Team"]);

  await page.evaluate(() => {
    (window as any).__opened = [];
    window.open = (url?: string | URL) => ((window as any).__opened.push(String(url)), null);
  });
  await row(page, "Plain call").getByTestId("agenda-join").click();
  expect(await page.evaluate(() => (window as any).__opened)).toEqual(["https://meet.example/xyz"]);
});

test("the drawer shows every event of the day, past the first page of the month", async ({ page, context, standIn }) => {
  const { users, team } = standIn.seedInfo;
  const many = Array.from({ length: 24 }, (_, i) => ({
    title: `Standup ${i + 1}`, description: "", type: "Event", recurring: "", meet: null, author: users.demo, usersInvited: [], usersAccepted: [],
    usersRejected: [], team, startDate: today(0, i * 2), endDate: today(0, i * 2 + 1), deletedAt: null,
  }));
  await standIn.seed({ Event: many });
  await standIn.signIn(context);
  await openDrawer(page);
  await expect(page.getByTestId("agenda-row-title").filter({ hasText: /^Standup \d+$/ })).toHaveCount(24);
});

test("connecting the stand-in's Google calendar shows its calendars and events; a forged state is refused", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openDrawer(page);
  await page.getByTestId("agenda-menu").click();
  await page.getByTestId("calendar-menu-sync").click();
  await expect(page.getByTestId("sync-calendar-dialog")).toBeVisible();
  await expect(page.getByTestId("calendar-no-account")).toBeVisible();
  await page.getByTestId("calendar-connect").click();

  // The consent page: its state is a random value, not the page's own.
  await expect(page.getByTestId("connect-allow")).toBeVisible();
  const consent = new URL(page.url());
  expect(consent.pathname).toBe("/api/oauth/google/authorize");
  expect(consent.searchParams.get("state")).toMatch(/^[0-9a-f]{48}$/);

  // A return with a forged state is refused and stores nothing.
  const forged = await page.request.get(`/api/oauth/google/callback?state=${"0".repeat(48)}&code=x&email=dana@gmail.com`, { maxRedirects: 0 });
  expect(forged.status()).toBe(400);
  expect(await standIn.records("CalendarAccount")).toEqual([]);

  await page.getByTestId("connect-email").fill("dana.demo@gmail.com");
  await page.getByTestId("connect-allow").click();
  await page.waitForURL((url) => url.pathname === "/overview" && url.search === "", { timeout: 15_000 });
  await expect(page.getByTestId("toast").filter({ hasText: "synced with success" })).toHaveCount(1);
  await expect(page.getByTestId("sync-calendar-dialog")).toBeVisible();
  await expect(page.getByTestId("calendar-account")).toContainText(["dana.demo@gmail.com"]);
  await expect(page.getByTestId("calendar-calendar")).toHaveText(["dana.demo@gmail.com", "Work", "Holidays"]);
  // Escape closes what is on top first: the toast while it shows, then the dialog.
  await expect(async () => {
    await page.keyboard.press("Escape");
    await expect(page.getByTestId("sync-calendar-dialog")).toBeHidden({ timeout: 1000 });
  }).toPass();

  await expect(page.getByTestId("agenda")).toBeVisible();
  await expect(row(page, "Dentist appointment")).toHaveAttribute("data-kind", "external");
  await expect(row(page, "Client call").getByTestId("agenda-join")).toBeVisible();
  await expect(page.getByTestId("agenda-legend")).toHaveText(["dana.demo@gmail.com", "Work"]);

  // The same forged return, now with this browser's cookie, is still refused: the state names no connection.
  const again = await page.request.get(`/api/oauth/google/callback?state=${consent.searchParams.get("state")}&code=x&email=dana@gmail.com`, { maxRedirects: 0 });
  expect(again.status()).toBe(400);
  expect(await standIn.records("CalendarAccount")).toHaveLength(1);
});

test("a dialog opened on an event whose query failed saves into that event, never a copy of it", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto("/overview");
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  // Made after the page loaded its lists: the dialog knows the event only by its id.
  await seedEvent(standIn, { title: "Vendor call", startDate: today(23), endDate: today(23, 30) });
  const [seeded] = (await standIn.records("Event")).filter((e) => e.title === "Vendor call");
  await standIn.fail("GetEvent", { message: "The calendar is busy", times: 10 });
  const since = Date.now();
  await page.evaluate((id) => (window as unknown as { __frame: { store: { getState(): { setModal(type: string, file: unknown): void } } } }).__frame.store.getState().setModal("event", { id }), seeded.id);
  const dialog = page.getByTestId("event-dialog");
  // The dialog's code loads on first use.
  await expect(dialog).toBeVisible({ timeout: 15_000 });
  await expect.poll(async () => (await standIn.log({ kind: "graphql", since })).some((e) => e.operation === "GetEvent")).toBe(true);

  await page.getByTestId("event-title").fill("Vendor call, moved");
  await page.getByTestId("event-submit").click();
  await expect(dialog).toBeHidden();
  const stored = (await standIn.records("Event")).filter((e) => String(e.title).startsWith("Vendor call"));
  expect(stored).toEqual([expect.objectContaining({ id: seeded.id, title: "Vendor call, moved", usersInvited: [], author: standIn.seedInfo.users.demo })]);
});

test.describe("in a British English browser", () => {
  test.use({ locale: "en-GB" });

  test("the drawer shows times on the 24-hour clock; hiding tasks without an account sends no empty account", async ({ page, context, standIn }) => {
    await seedEvent(standIn, { title: "Late review", startDate: today(23), endDate: today(23, 45) });
    await standIn.signIn(context);
    await openDrawer(page);
    await expect(row(page, "Late review").getByTestId("agenda-row-time")).toContainText("23:00 – 23:45");

    const since = Date.now();
    await page.getByTestId("agenda-menu").click();
    await page.getByTestId("calendar-menu-sync").click();
    await page.getByTestId("calendar-tab-features").click();
    // Tasks show by default; the first change makes the account.
    await expect(page.getByTestId("calendar-feature-tasks-check")).toBeChecked();
    await page.getByTestId("calendar-feature-tasks").click();
    await expect(page.getByTestId("calendar-feature-tasks-check")).not.toBeChecked();
    const sent = async () => (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "SyncFeatureCalendar").map((e) => e.variables);
    await expect.poll(sent).toEqual([{ feature: "tasks", active: false }]);
  });
});
