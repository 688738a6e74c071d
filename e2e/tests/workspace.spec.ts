import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";

// Drives the workspace harness page (the current user, team, members and
// spaces hooks) against a stand-in of its own.

const SECOND_TEAM = "5eed" + (0x2).toString(16).padStart(20, "0");
const OBJECT_ID = /^[0-9a-f]{24}$/;

test.describe.configure({ mode: "serial" });

const harness = useHarness("workspace");

const members = (page: Page) => page.getByTestId("members").locator("li");
const spaces = (page: Page) => page.getByTestId("spaces").locator("li");

test("the signed-in user, the team, its members with the assistant, and the spaces show from the seed", async ({ page, context }) => {
  await harness.standIn.signIn(context);
  await page.goto(`${harness.url}/overview`);
  await expect(page.getByTestId("user")).toHaveText("Dana Demo");
  await expect(page.getByTestId("team")).toHaveText("Tessarune Demo");
  await expect(members(page).first()).toHaveText("Dana Demo");
  await expect(members(page).last()).toHaveText("Tessarune Brain");
  const names = await members(page).allTextContents();
  expect(names).toEqual(expect.arrayContaining(["Dana Demo", "Alex Rivera", "Sam Chen", "Priya Patel"]));
  expect(names.filter((n) => n === "Tessarune Brain")).toHaveLength(1);
  await expect(spaces(page)).toHaveText(["Engineering", "Marketing", "Dana's space"]);
});

test("a new space shows at once and stays after the server has answered", async ({ page, context }) => {
  await harness.standIn.signIn(context);
  await page.goto(`${harness.url}/overview`);
  await expect(spaces(page)).toHaveCount(3);
  await harness.standIn.hold({ operation: "SetProject", times: 1 });
  const since = Date.now();
  await page.getByLabel("Space name").fill("Launch");
  await page.getByRole("button", { name: "Create space" }).click();
  // While the server's answer is held back.
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveCount(1);
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveAttribute("data-id", /^temp-/);
  await expect.poll(() => harness.standIn.holding()).toEqual(["SetProject"]);
  await harness.standIn.release();
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveAttribute("data-id", OBJECT_ID, { timeout: 5000 });
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveCount(1);
  const sent = (await harness.standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "SetProject");
  expect(sent).toHaveLength(1);
  expect(sent[0].variables).toMatchObject({ name: "Launch", users: [harness.standIn.seedInfo.users.demo] });
  await page.reload();
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveCount(1);
});

test("a change of team loads the other team's host", async ({ page, context }) => {
  await harness.standIn.seed({ Team: [{ id: SECOND_TEAM, name: "Second Team", url: "second", users: [harness.standIn.seedInfo.users.demo], invited: [] }] });
  await harness.standIn.signIn(context);
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${harness.url}/overview/tasks?x=1`);
  await expect(page.getByTestId("team")).toHaveText("Tessarune Demo");
  const since = Date.now();
  await page.getByRole("button", { name: "Switch to Second Team" }).click();
  // A development origin is its own team host: the full load stays on it.
  await expect.poll(() => loads).toBe(2);
  await expect(page).toHaveURL(`${harness.url}/overview/tasks?x=1`);
  await expect(page.getByTestId("team")).toHaveText("Second Team");
  const sent = (await harness.standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "UpdateTeam");
  expect(sent.map((e) => e.variables)).toEqual([{ team: SECOND_TEAM, user: harness.standIn.seedInfo.users.demo }]);
});

test("a team whose stored address is not a plain host label is never loaded", async ({ page, context }) => {
  await harness.standIn.seed({ Team: [{ id: SECOND_TEAM, name: "Odd Team", url: "evil.example/phish?", users: [harness.standIn.seedInfo.users.demo], invited: [] }] });
  await harness.standIn.signIn(context);
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${harness.url}/overview`);
  const since = Date.now();
  await page.getByRole("button", { name: "Switch to Odd Team" }).click();
  await expect(page.getByTestId("toast").getByText("This team's address is not valid, so it cannot be opened.")).toBeVisible();
  expect(loads).toBe(1);
  // The server was never asked to switch to it.
  expect((await harness.standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "UpdateTeam")).toEqual([]);
  await expect(page).toHaveURL(`${harness.url}/overview`);
});

/** Waits until the page's socket carries all twelve live-update subscriptions again. */
async function liveUpdatesOpen() {
  await expect.poll(async () => (await harness.standIn.sockets()).subscriptions, { timeout: 15_000 }).toBe(12);
}

/** After a drop the socket comes back on the current team: pushes to it arrive and no subscription is refused. */
async function expectLiveUpdatesAfterReconnect(page: Page) {
  await liveUpdatesOpen();
  await harness.standIn.dropSockets();
  await liveUpdatesOpen();
  await harness.standIn.change("User", harness.standIn.seedInfo.users.demo, { firstname: "Dane" }, { field: "subUser" });
  await expect(members(page).first()).toHaveText("Dane Demo");
  await expect(page.getByTestId("toast").getByText("Wrong team")).toHaveCount(0);
}

test("creating a team loads the page anew on it, and its live updates keep arriving", async ({ page, context }) => {
  await harness.standIn.signIn(context);
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${harness.url}/overview`);
  await expect(page.getByTestId("team")).toHaveText("Tessarune Demo");
  await page.getByRole("button", { name: "New team" }).click();
  await page.getByPlaceholder("Input your team's name").fill("Fresh Team");
  await page.getByRole("button", { name: "Create", exact: true }).click();
  await expect.poll(() => loads).toBe(2);
  await expect(page).toHaveURL(`${harness.url}/overview`);
  await expect(page.getByTestId("team")).toHaveText("Fresh Team");
  await expectLiveUpdatesAfterReconnect(page);
});

test("leaving a team loads the page anew on the team the server moved to", async ({ page, context }) => {
  // A team keeps an owner: Alex owns the demo team too, so Dana may leave it.
  const { team, users } = harness.standIn.seedInfo;
  await harness.standIn.change("Team", team, { roles: [{ user: users.demo, role: "owner" }, { user: users.alex, role: "owner" }] });
  await harness.standIn.signIn(context);
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${harness.url}/overview`);
  await expect(page.getByTestId("team")).toHaveText("Tessarune Demo");
  // The seed's second team of the demo user.
  await expect(page.getByRole("button", { name: "Switch to Tessarune Labs" })).toBeVisible();
  await page.getByRole("button", { name: "Leave team" }).click();
  await expect.poll(() => loads).toBe(2);
  await expect(page.getByTestId("team")).toHaveText("Tessarune Labs");
  await expect(page.getByRole("button", { name: "Switch to Tessarune Demo" })).toHaveCount(0);
  await expectLiveUpdatesAfterReconnect(page);
});
