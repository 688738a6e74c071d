import type { Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import { joinAsMember, openRoom as open, type Person } from "../support/meeting-room.ts";
import type { StandIn } from "../support/stand-in.ts";

// The meeting-room page of test builds, whose calls meet on the stand-in's meeting socket, with Chromium's fake
// camera and microphone. Each participant has a browser context of its own.

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

async function roomCall(standIn: StandIn) {
  const calls = await standIn.records<{ id: string; meetingroom: string | null; finishedAt: string | null }>("Videocall");
  return calls.find((c) => c.meetingroom === standIn.seedInfo.meetingroom && !c.finishedAt)!;
}

const toast = (page: Page, text: string) => page.getByTestId("toast").filter({ hasText: text });

test("a guest asks, waits through a reload, is let in by a member and joins under the invitation's name", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test");
  await joinAsMember(dana);

  const guest = await open(browser, standIn, null);
  await expect(guest.room.joinButton).toHaveCount(0);
  await expect(guest.room.requestButton).toBeDisabled();
  await guest.room.guestName.fill("   ");
  await expect(guest.room.requestButton).toBeDisabled();
  await guest.room.guestName.fill("Robin Guest");
  await guest.room.requestButton.click();
  await expect(guest.room.waitingRoom).toContainText("Access requested");
  await expect(guest.room.waitingRoom).toContainText("Hi Robin Guest");

  // A reload comes back to the same request; the typed name is gone, the invitation's remains.
  await guest.page.reload();
  await expect(guest.room.waitingRoom).toContainText("Hi Robin Guest");

  await expect(dana.room.guestRequests).toHaveCount(1);
  await expect(dana.room.guestRequests).toContainText("Robin Guest");
  await expect(dana.room.guestRequests).toContainText("Wants to join · just now");
  await dana.room.guestRequests.getByRole("button", { name: "Accept" }).click();
  await expect(dana.room.guestRequests).toHaveCount(0);
  await expect(toast(dana.page, "Guest accepted")).toContainText("Robin Guest has been accepted.");

  // The waiting room reads its request every 5 seconds.
  await expect(guest.room.liveRoom).toBeVisible({ timeout: 15_000 });
  await expect(dana.room.tiles).toHaveCount(2);
  await expect(guest.room.tiles).toHaveCount(2);
  await expect(dana.page.getByTestId("participant-name")).toHaveText(["You", "Guest Robin Guest"]);

  const [invitation] = await standIn.records<{ id: string; name: string; state: string; usedAt: string | null }>("Invited");
  expect(invitation).toMatchObject({ name: "Robin Guest", state: "accepted" });
  expect(invitation.usedAt).toBeTruthy();
  const joins = (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "JoinVideocall" && e.variables?.invitation);
  expect(joins.map((e) => e.variables)).toEqual([
    { meetingroom: standIn.seedInfo.meetingroom, externalUserName: "Robin Guest", invitation: invitation.id },
  ]);
});

test("a signed-in user of another team joins with the typed name, without the waiting room", async ({ browser, standIn }) => {
  test.slow(); // two browsers join a call
  const dana = await open(browser, standIn, "demo@tessarune.test");
  await joinAsMember(dana);
  const noor = await open(browser, standIn, "noor@tessarune.test");
  await expect(noor.room.guestName).toBeVisible({ timeout: 15_000 });
  await expect(noor.room.joinButton).toHaveCount(0);
  await expect(noor.page.getByTestId("meeting-settings")).toContainText("Settings can't be changed while the meeting is in progress");
  await expect(noor.room.requestButton).toBeDisabled();

  await noor.room.guestName.fill("Noor H");
  await noor.room.requestButton.click();
  await expect(noor.room.liveRoom).toBeVisible();
  await expect(dana.page.getByTestId("participant-name")).toHaveText(["You", "Guest Noor H"]);
  await expect(noor.room.tiles).toHaveCount(2);
  expect(await standIn.records("Invited")).toEqual([]);
  await expect(dana.room.guestRequests).toHaveCount(0);

  // A guest in the call, Noor turns on live captions: the server takes the request, and the captions show.
  const menu = await noor.room.openSettings();
  await menu.getByTestId("setting-captions").click();
  const call = await roomCall(standIn);
  await expect.poll(async () => (await standIn.records<{ id: string; transcription?: unknown }>("Videocall"))
    .find((c) => c.id === call.id)?.transcription).toBeTruthy();
  await standIn.meeting("transcript", { videocall: call.id, text: "welcome to the review" });
  await expect(noor.page.getByTestId("captions")).toContainText("welcome to the review");
  const refused = (await standIn.log({ kind: "rest" })).filter((e) => e.path?.startsWith("/api/chime/") && e.status === 403);
  expect(refused).toEqual([]);
  // Guests' requests are the room team's to hear and answer: Noor never asked for them, and saw no error.
  const subscriptions = (await standIn.log({ kind: "ws-subscribe" })).filter((e) => e.user === noor.id).map((e) => e.operation);
  expect(subscriptions).not.toContain("SubInvited");
  await expect(noor.page.getByTestId("toast").and(noor.page.locator("[data-variant=error]"))).toHaveCount(0);
});

test("a join whose devices fail leaves the call on the server: the room is free again and nobody is offered it", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test");
  // Another program holds the devices: the server lets Dana in, then the session cannot start them.
  await expect(dana.room.joinButton).toBeEnabled({ timeout: 15_000 });
  await dana.page.evaluate(() => {
    const devices = navigator.mediaDevices as MediaDevices & { held?: MediaDevices["getUserMedia"] };
    devices.held = devices.getUserMedia;
    devices.getUserMedia = () => Promise.reject(new DOMException("Could not start audio source", "NotReadableError"));
  });
  await dana.room.joinButton.click();
  await expect(dana.page.getByTestId("join-error")).toContainText("Failed to initialize audio/video devices", { timeout: 15_000 });
  await expect(dana.room.joinButton).toBeEnabled();
  await expect(dana.room.liveRoom).toHaveCount(0);
  await expect.poll(async () => (await standIn.records<{ meetingroom: string | null; users: string[]; finishedAt: string | null }>("Videocall"))
    .filter((c) => c.meetingroom === standIn.seedInfo.meetingroom && !c.finishedAt && c.users.length)).toEqual([]);
  // Another member finds the room free: its settings are the lobby's to choose.
  const sam = await open(browser, standIn, "sam@tessarune.test");
  await expect(sam.room.joinButton).toBeEnabled();
  await expect(sam.page.getByTestId("meeting-settings")).not.toContainText("Settings can't be changed");
  // And Dana joins again with a microphone that works.
  await dana.page.evaluate(() => {
    const devices = navigator.mediaDevices as MediaDevices & { held?: MediaDevices["getUserMedia"] };
    devices.getUserMedia = devices.held!;
  });
  await joinAsMember(dana);
});

test("a camera that cannot start: the lobby says why, and the person joins with the camera off", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test");
  await expect(dana.room.joinButton).toBeEnabled({ timeout: 15_000 });
  // Another program holds the camera; the microphone works.
  await dana.page.evaluate(() => {
    const devices = navigator.mediaDevices;
    const real = devices.getUserMedia.bind(devices);
    devices.getUserMedia = (c) => (c?.video ? Promise.reject(new DOMException("Could not start video source", "NotReadableError")) : real(c));
  });
  await dana.room.joinButton.click();
  const failure = dana.page.getByTestId("join-error");
  await expect(failure).toContainText("Failed to initialize audio/video devices", { timeout: 15_000 });
  await expect(dana.room.liveRoom).toHaveCount(0);
  await failure.getByRole("button", { name: "Join with camera off" }).click();
  await expect(dana.room.liveRoom).toBeVisible();
  await expect(dana.room.liveRoom.getByRole("button", { name: "Turn on camera" })).toBeVisible();
  await expect(dana.room.tiles).toHaveAttribute("data-video", "false");
});

test("speaking marks follow the levels the meeting reports", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test");
  await joinAsMember(dana);
  const call = await roomCall(standIn);
  const { attendeeId } = await standIn.meeting<{ attendeeId: string }>("presence", {
    videocall: call.id, externalUserId: standIn.seedInfo.users.alex, present: true,
  });
  const alex = dana.room.tileOf(attendeeId);
  await expect(alex.getByTestId("participant-name")).toHaveText("Alex Rivera");

  const level = async (volume: number, speaking: boolean, muted = false) => {
    await standIn.meeting("volume", { videocall: call.id, attendeeId, volume, muted });
    await expect(alex).toHaveAttribute("data-speaking", String(speaking));
    await expect(alex.getByTestId("level-bars")).toHaveAttribute("data-speaking", String(speaking));
  };
  await level(0.6, true);
  // The bars move while speaking.
  const bars = alex.getByTestId("level-bars").locator("span");
  const heights = () => bars.evaluateAll((spans) => spans.map((s) => (s as HTMLElement).style.height).join());
  const first = await heights();
  await expect.poll(heights).not.toBe(first);
  await level(0.02, false);
  await expect(bars).toHaveCount(5);
  expect(await heights()).toBe("22%,32%,26%,32%,22%");
  await level(0.021, true);
  await level(0.8, false, true);
});

test("a camera that sends no frames shows the initial and the name; no name tag lies under the AI bar", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test", (page) => page.setViewportSize({ width: 800, height: 600 }));
  await joinAsMember(dana);
  const call = await roomCall(standIn);
  // Alex's camera is on, but no frames travel on the stand-in's meeting.
  const { attendeeId } = await standIn.meeting<{ attendeeId: string }>("presence", {
    videocall: call.id, externalUserId: standIn.seedInfo.users.alex, present: true,
  });
  await standIn.meeting("tile", { videocall: call.id, attendeeId });
  const alex = dana.room.tileOf(attendeeId);
  await expect(alex.locator("video")).toHaveCount(1);
  await expect(alex).toHaveAttribute("data-video", "false");
  await expect(alex.getByText("A", { exact: true })).toBeVisible();
  await expect(alex.getByText("Alex Rivera")).toHaveCount(2);
  // One's own camera sends frames: it shows.
  const own = dana.room.tiles.filter({ has: dana.page.getByTestId("participant-name").getByText("You", { exact: true }) });
  await expect(own).toHaveAttribute("data-video", "true");

  const bar = dana.page.getByTestId("ai-bar");
  for (const size of [{ width: 800, height: 600 }, { width: 1280, height: 720 }]) {
    await dana.page.setViewportSize(size);
    await expect(bar).toBeVisible();
    await expect.poll(async () => {
      const b = (await bar.boundingBox())!;
      const tags = await dana.page.getByTestId("participant-name").evaluateAll((els) =>
        els.map((el) => el.parentElement!.getBoundingClientRect().toJSON() as DOMRect));
      return tags.filter((t) => t.left < b.x + b.width && b.x < t.right && t.top < b.y + b.height && b.y < t.bottom).length;
    }, { message: `name tags under the AI bar at ${size.width}×${size.height}` }).toBe(0);
  }
});

test("two members see each other with names, speaking from their own microphones, and their own camera", async ({ browser, standIn }) => {
  test.slow(); // two browsers each join a call
  const dana = await open(browser, standIn, "demo@tessarune.test");
  await joinAsMember(dana);
  const alex = await open(browser, standIn, "alex@tessarune.test");
  await joinAsMember(alex);
  await expect(dana.page.getByTestId("participant-name")).toHaveText(["You", "Alex Rivera"]);
  await expect(alex.page.getByTestId("participant-name")).toHaveText(["Dana Demo", "You"]);

  // The fake microphone beeps: each hears the other speak, and sees itself speak.
  const tileNamed = (person: Person, name: string) => person.room.tiles.filter({ has: person.page.getByTestId("participant-name").getByText(name, { exact: true }) });
  await expect(tileNamed(dana, "Alex Rivera")).toHaveAttribute("data-speaking", "true", { timeout: 15_000 });
  await expect(tileNamed(alex, "Dana Demo")).toHaveAttribute("data-speaking", "true", { timeout: 15_000 });
  await expect(tileNamed(dana, "You")).toHaveAttribute("data-speaking", "true", { timeout: 15_000 });
  // One's own tile shows one's own camera.
  await expect.poll(() => tileNamed(dana, "You").locator("video").evaluate((v) =>
    ((v as HTMLVideoElement).srcObject as MediaStream | null)?.getVideoTracks()[0]?.readyState ?? null)).toBe("live");

  // Muted, Alex is silent for Dana.
  await alex.room.liveRoom.getByRole("button", { name: "Mute microphone" }).click();
  await expect(tileNamed(dana, "Alex Rivera")).toHaveAttribute("data-speaking", "false");
});

test("only the starter stops a recording early, and it stops by itself at 30 minutes", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test", (page) => page.clock.install());
  const alex = await open(browser, standIn, "alex@tessarune.test");
  await joinAsMember(dana);
  await joinAsMember(alex);

  const since = Date.now();
  await (await dana.room.openSettings()).getByText("Record meeting").click();
  for (const person of [dana, alex]) await expect(person.page.getByTestId("recording-indicator")).toContainText("Recording");

  // Alex did not start it.
  await (await alex.room.openSettings()).getByText("Record meeting").click();
  await expect(toast(alex.page, "Recording in progress")).toContainText("Only the person who started the recording can stop it.");
  const stops = async () =>
    (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "UpdateVideocall" && e.variables?.shouldRecord === false);
  expect(await stops()).toEqual([]);

  await dana.page.clock.fastForward(29 * 60_000);
  await expect(dana.page.getByTestId("recording-time")).toHaveText(/^29:\d\d$/);
  expect(await stops()).toEqual([]);
  await dana.page.clock.fastForward(60_000);
  for (const person of [dana, alex]) await expect(person.page.getByTestId("recording-indicator")).toHaveCount(0);
  expect((await stops()).map((e) => e.user)).toEqual([dana.id]);
});

test("a background effect reaches the preview through the effects processor; where it cannot run, none is kept", async ({ browser, standIn }) => {
  const dana = await open(browser, standIn, "demo@tessarune.test");
  const page = dana.page;
  await expect(dana.room.joinButton).toBeVisible();
  const preview = page.getByTestId("meeting-preview");
  const track = () =>
    page.evaluate(() => {
      const video = document.querySelector<HTMLVideoElement>('[data-testid="local-video"]');
      return (video?.srcObject as MediaStream | null)?.getVideoTracks()[0]?.constructor.name ?? null;
    });
  await expect.poll(track).toBe("MediaStreamTrack");
  const choose = async (label: string) => {
    await preview.getByRole("button", { name: "Meeting settings" }).click();
    await page.getByRole("menuitem", { name: "Background effects" }).click();
    await page.getByRole("menuitem", { name: label }).click();
  };

  await page.evaluate(() => (window as any).__meeting.useCanvasEffects(true));
  await choose("Blur - High");
  await expect.poll(track).toBe("CanvasCaptureMediaStreamTrack");
  expect(await page.evaluate(() => (window as any).__meeting.effects.processors.map((p: any) => p.config.backgroundBlur))).toEqual([
    { isEnabled: true, strength: "high" },
  ]);
  expect(await page.evaluate(() => localStorage.getItem("meeting.backgroundEffect"))).toBe("blur-high");
  await choose("None");
  await expect.poll(track).toBe("MediaStreamTrack");

  // A device that cannot run the effects: any choice ends as none, and none is what is kept.
  await page.evaluate(() => (window as any).__meeting.useCanvasEffects(false));
  await choose("Office");
  await expect.poll(() => page.evaluate(() => (window as any).__meeting.store.getState().backgroundEffect)).toBe("none");
  expect(await page.evaluate(() => [localStorage.getItem("meeting.backgroundEffect"), localStorage.getItem("meeting.backgroundImage")])).toEqual(["none", null]);
  await expect.poll(track).toBe("MediaStreamTrack");
});
