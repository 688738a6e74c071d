import { expect, test } from "../support/fixtures.ts";

// Direct calls in the side panel of test builds, whose calls meet on the stand-in's meeting socket, with Chromium's
// fake camera and microphone.

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

// Every sound the page plays or pauses, by its file: the ringtone is one of them.
const RECORD_AUDIO = () => {
  const log: string[] = [];
  (window as unknown as { __audio: string[] }).__audio = log;
  const { play, pause } = HTMLMediaElement.prototype;
  HTMLMediaElement.prototype.play = function () {
    log.push(`play ${new URL(this.src || location.href).pathname}`);
    return play.call(this).catch(() => undefined);
  };
  HTMLMediaElement.prototype.pause = function () {
    log.push(`pause ${new URL(this.src || location.href).pathname}`);
    return pause.call(this);
  };
};

test("another member's call rings in the side panel and is answered there", async ({ browser, standIn }) => {
  const danaContext = await browser.newContext({ baseURL: standIn.baseURL });
  await standIn.signIn(danaContext);
  const dana = await danaContext.newPage();
  await dana.addInitScript(RECORD_AUDIO);
  await dana.goto("/overview");
  const widgets = dana.locator("[data-slot=sidebar-widgets]");
  await expect(dana.getByTestId("panel-content")).toBeVisible();
  // The ring comes as a push: Alex calls once Dana's page listens for calls.
  await expect
    .poll(async () => (await standIn.log({ kind: "ws-subscribe" })).some((e) => e.operation === "SubVideocall" && e.user === standIn.seedInfo.users.demo), { timeout: 15_000 })
    .toBe(true);

  // Alex calls Dana in their private conversation, from a browser of his own.
  const alex = await browser.newContext({ baseURL: standIn.baseURL });
  await standIn.signInAs(alex, "alex@tessarune.test");
  const res = await alex.request.post("/", {
    data: {
      operationName: "JoinVideocall",
      query: "mutation JoinVideocall($privat: ID) { joinVideocall(privat: $privat) { id } }",
      variables: { privat: standIn.seedInfo.privat },
    },
  });
  const { data, errors } = await res.json();
  expect(errors).toBeUndefined();
  const callId: string = data.joinVideocall.id;

  const card = widgets.getByTestId("incoming-call");
  await expect(card).toHaveAttribute("data-videocall", callId);
  await expect(card).toContainText("Incoming");
  await expect(card).toContainText("Join call with Alex");
  const audio = () => dana.evaluate(() => (window as unknown as { __audio: string[] }).__audio);
  await expect.poll(audio).toContain("play /sounds/ringcall.mp3");

  await card.getByRole("button", { name: "Join" }).click();
  const inCall = widgets.getByTestId("call-widget");
  await expect(inCall).toBeVisible();
  await expect(card).toHaveCount(0);
  // The ringtone stopped when Join was pressed.
  const log = await audio();
  expect(log.lastIndexOf("pause /sounds/ringcall.mp3")).toBeGreaterThan(log.indexOf("play /sounds/ringcall.mp3"));
  // Dana's own camera shows in the widget, with microphone, camera, screen share and hang-up.
  await expect(inCall.getByTestId("call-tile")).toHaveCount(1);
  await expect(inCall.getByRole("toolbar").getByRole("button")).toHaveCount(4);

  const joins = (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "JoinVideocall" && e.variables?.videocall);
  expect(joins.map((e) => e.variables)).toEqual([{ videocall: callId }]);
  const [call] = (await standIn.records<{ id: string; users: string[] }>("Videocall")).filter((c) => c.id === callId);
  expect([...call.users].sort()).toEqual([standIn.seedInfo.users.demo, standIn.seedInfo.users.alex].sort());

  // Hanging up returns to the card while Alex is still in the call.
  await inCall.getByTestId("control-hang-up").click();
  await expect(widgets.getByTestId("incoming-call")).toBeVisible();

  await danaContext.close();
  await alex.close();
});
