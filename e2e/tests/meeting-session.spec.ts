import { expect, test, type Browser, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";

// Two browsers meet in one call through the meeting store, on the stand-in's meeting socket (the test builds'
// meeting session), with Chromium's fake camera and microphone.

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

const harness = useHarness("meeting-session");

/** A browser context of its own, signed in as `email`, on the harness page for the demo's private conversation with Alex. */
async function participant(browser: Browser, email: string): Promise<{ page: Page; id: string }> {
  const context = await browser.newContext();
  const { id } = await harness.standIn.signInAs(context, email);
  const page = await context.newPage();
  await page.goto(`${harness.url}/?privat=${harness.standIn.seedInfo.privat}`);
  // The devices are read first, as in the lobby.
  await expect(page.getByTestId("microphone")).not.toBeEmpty();
  return { page, id };
}

const roster = (page: Page) => page.getByTestId("roster").locator("li");

test("two participants join one call and see each other", async ({ browser }) => {
  const dana = await participant(browser, "demo@tessarune.test");
  const alex = await participant(browser, "alex@tessarune.test");

  await dana.page.getByRole("button", { name: "Join" }).click();
  await expect(dana.page.getByTestId("status")).toHaveText("live");
  await expect(roster(dana.page)).toHaveText([dana.id]);

  await alex.page.getByRole("button", { name: "Join" }).click();
  await expect(alex.page.getByTestId("status")).toHaveText("live");
  // Presence arrives in the order the meeting reports it: compared as sets.
  const both = [dana.id, alex.id].sort();
  await expect.poll(async () => (await roster(alex.page).allTextContents()).sort()).toEqual(both);
  await expect.poll(async () => (await roster(dana.page).allTextContents()).sort()).toEqual(both);
  await expect(dana.page.getByTestId("call")).toHaveText(await alex.page.getByTestId("call").innerText());

  // Alex hangs up: Dana sees Alex go.
  await alex.page.getByRole("button", { name: "Leave" }).click();
  await expect(alex.page.getByTestId("status")).toHaveText("preview");
  await expect(roster(dana.page)).toHaveText([dana.id]);

  await dana.page.context().close();
  await alex.page.context().close();
});

test("a join whose microphone fails can be tried again", async ({ browser }) => {
  const dana = await participant(browser, "demo@tessarune.test");
  await dana.page.getByRole("button", { name: "Unplug microphone" }).click();
  await dana.page.getByRole("button", { name: "Join" }).click();
  await expect(dana.page.getByTestId("error")).toHaveText("Failed to initialize audio/video devices");
  await expect(dana.page.getByTestId("status")).toHaveText("preview");
  await expect(dana.page.getByTestId("call")).toBeEmpty();

  await dana.page.getByRole("button", { name: "Plug microphone in" }).click();
  await dana.page.getByRole("button", { name: "Join" }).click();
  await expect(dana.page.getByTestId("status")).toHaveText("live");
  await expect(roster(dana.page)).toHaveText([dana.id]);
  await expect(dana.page.getByTestId("error")).toBeEmpty();

  const joins = (await harness.standIn.log({ kind: "graphql" })).filter((e) => e.operation === "JoinVideocall");
  expect(joins).toHaveLength(2);
  expect((await harness.standIn.log({ kind: "meeting-join" })).map((e) => e.user)).toEqual([dana.id]);
  await dana.page.context().close();
});

test("closing the page tells the server that the participant left", async ({ browser }) => {
  const dana = await participant(browser, "demo@tessarune.test");
  await dana.page.getByRole("button", { name: "Join" }).click();
  await expect(dana.page.getByTestId("status")).toHaveText("live");
  const callId = await dana.page.getByTestId("call").innerText();

  await dana.page.close({ runBeforeUnload: true });
  await expect.poll(async () => (await harness.standIn.log({ kind: "rest" })).filter((e) => e.path === "/api/chime/leave").map((e) => e.status))
    .toEqual([204]);
  const [call] = (await harness.standIn.records<{ id: string; users: string[]; finishedAt: string | null }>("Videocall")).filter((c) => c.id === callId);
  expect(call.users).toEqual([]);
  expect(call.finishedAt).toBeTruthy();
  await dana.page.context().close();
});
