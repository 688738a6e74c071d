import type { Browser, Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";
import { withoutAlphaMark } from "../../web/src/utils/webm-alpha.ts";

// Video stories recorded from Chromium's fake camera and microphone.

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

async function chatAs(browser: Browser, standIn: StandIn, email?: string): Promise<Page> {
  const context = await browser.newContext();
  if (email) await standIn.signInAs(context, email);
  else await standIn.signIn(context);
  const page = await context.newPage();
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("message-row").first()).toBeVisible();
  return page;
}

/** The story message in Dana and Alex's conversation and its file, as the stand-in stored them. */
async function sentStory(standIn: StandIn) {
  const messages = await standIn.records("Message");
  const message = messages.find((m) => m.body === "📹 Shared a Story" && m.file && m.privat === standIn.seedInfo.privat);
  if (!message) return null;
  const file = (await standIn.records("File")).find((f) => f.id === message.file);
  return { body: message.body, category: file?.category, type: file?.type, name: file?.name };
}

/** Records from the open recorder until the clock shows two seconds or more, then stops. */
async function recordAFewSeconds(page: Page) {
  const dialog = page.getByTestId("story-dialog");
  await expect(dialog).toHaveAttribute("data-state", "init", { timeout: 15_000 });
  await page.getByRole("button", { name: "Start recording" }).click();
  await expect(dialog).toHaveAttribute("data-state", "record");
  await expect(page.getByTestId("story-elapsed")).toHaveText(/^00:00:(0[2-9]|[1-5]\d)$/, { timeout: 15_000 });
  await page.getByRole("button", { name: "Stop recording" }).click();
  await expect(dialog).toHaveAttribute("data-state", "stop");
}

test("a story recorded in a conversation arrives for the other member and plays", async ({ browser, standIn }) => {
  const dana = await chatAs(browser, standIn);
  const alex = await chatAs(browser, standIn, "alex@tessarune.test");

  await dana.getByRole("button", { name: "New Story" }).click();
  await recordAFewSeconds(dana);
  // The recording plays back in the dialog before it is shared.
  await expect.poll(() => dana.getByTestId("story-video").evaluate((v: HTMLVideoElement) => v.currentTime), { timeout: 10_000 }).toBeGreaterThan(0);
  await dana.getByRole("button", { name: "Share story" }).click();
  await expect(dana.getByTestId("story-dialog")).toHaveCount(0);

  // A story's row is its video, marked with the story sign.
  const story = alex.getByTestId("message-row").filter({ has: alex.locator("[data-story]") });
  await expect(story).toHaveCount(1, { timeout: 20_000 });
  // Its box shows the story's still until it is opened.
  await expect(story.getByTestId("message-media").locator("video")).toHaveAttribute("poster", /_preview/);
  // The sender's placeholder gave way to the sent message, whose file is the story.
  await expect(dana.getByTestId("message-row").filter({ has: dana.locator("[data-story]") })).toHaveCount(1);
  await expect.poll(() => sentStory(standIn)).toMatchObject({ body: "📹 Shared a Story", category: "story", type: "video/webm;codecs=vp8" });

  // Opened from the message, the story plays.
  await story.getByTestId("message-media").click();
  const player = alex.locator("video[controls]");
  await expect(player).toHaveCount(1, { timeout: 10_000 });
  await expect.poll(() => player.evaluate((v: HTMLVideoElement) => (v.error ? -1 : v.currentTime)), { timeout: 15_000 }).toBeGreaterThan(0);
  expect(await player.evaluate((v: HTMLVideoElement) => v.videoWidth)).toBeGreaterThan(0);
  // Chromium marks its VP8 track as carrying alpha; the shared story has no such mark, so that every player reads it.
  const stored = await alex.context().request.get(await player.evaluate((v: HTMLVideoElement) => v.currentSrc));
  const bytes = new Uint8Array(await stored.body());
  expect(Buffer.from(bytes).includes("V_VP8")).toBe(true);
  expect(withoutAlphaMark(bytes)).toBe(bytes);
});

test("a story is recorded as the first type the browser supports", async ({ page, context, standIn }) => {
  // A browser that records MP4 only, as WebKit does: the story is an MP4 file.
  await page.addInitScript(() => {
    const original = MediaRecorder.isTypeSupported.bind(MediaRecorder);
    MediaRecorder.isTypeSupported = (type: string) => type.startsWith("video/mp4") && original(type);
  });
  await standIn.signIn(context);
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  const supportsMp4 = await page.evaluate(() => MediaRecorder.isTypeSupported("video/mp4"));
  test.skip(!supportsMp4, "this Chromium records no MP4");
  const put = page.waitForRequest((r) => r.method() === "PUT" && (r.headers()["content-type"] ?? "").startsWith("video/mp4"));
  await page.getByRole("button", { name: "New Story" }).click();
  await recordAFewSeconds(page);
  await page.getByRole("button", { name: "Share story" }).click();
  await put;
  await expect.poll(() => sentStory(standIn), { timeout: 20_000 }).toMatchObject({ category: "story", name: expect.stringMatching(/\.mp4$/) });
});

test("where no type can be recorded the record button says so", async ({ page, context, standIn }) => {
  await page.addInitScript(() => {
    MediaRecorder.isTypeSupported = () => false;
  });
  await standIn.signIn(context);
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  await page.getByRole("button", { name: "New Story" }).click();
  await expect(page.getByTestId("story-dialog")).toHaveAttribute("data-state", "init", { timeout: 15_000 });
  const record = page.getByTestId("story-record");
  await expect(record).toBeDisabled();
  await expect(record).toHaveText("Recording is not supported on this system");
});

test("a story recorded from the files menu goes into the space's files", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto(`/${standIn.seedInfo.spaces.engineering}/files`);
  await expect(page.getByTestId("files-page")).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("files-page").getByRole("button", { name: "Upload files" }).click();
  await page.getByRole("menuitem", { name: "New Story" }).click();
  await recordAFewSeconds(page);
  await page.getByRole("button", { name: "Share story" }).click();
  await expect(page.getByText(/story_\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.webm/).first()).toBeVisible({ timeout: 20_000 });
});

test("the demo team's Engineering conversation holds a story that plays", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto(`/chats/${standIn.seedInfo.spaces.engineering}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  const story = page.getByTestId("message-row").filter({ has: page.locator("[data-story]") });
  await expect(story).toHaveCount(1, { timeout: 15_000 });
  await expect(story.getByTestId("message-media").locator("video")).toHaveAttribute("poster", /_preview/);
  await story.getByTestId("message-media").click();
  const player = page.locator("video[controls]");
  await expect.poll(() => player.evaluate((v: HTMLVideoElement) => (v.error ? -1 : v.currentTime)), { timeout: 15_000 }).toBeGreaterThan(0);
});

test("Share & Record records the shared screen and the story shares as usual", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  await page.getByRole("button", { name: "New Story" }).click();
  const dialog = page.getByTestId("story-dialog");
  await expect(dialog).toHaveAttribute("data-state", "init", { timeout: 15_000 });
  await page.getByRole("button", { name: "Share screen" }).click();
  await expect(page.getByRole("dialog", { name: "Screen Sharing Options" })).toBeVisible();
  await page.getByRole("button", { name: "Share & Record" }).click();
  await expect(dialog).toHaveAttribute("data-source", "screen");
  await expect(dialog).toHaveAttribute("data-state", "record", { timeout: 10_000 });
  await expect(page.getByTestId("story-elapsed")).toHaveText(/^00:00:0[1-9]$/, { timeout: 15_000 });
  await page.getByRole("button", { name: "Stop recording" }).click();
  await expect(dialog).toHaveAttribute("data-state", "stop");
  await page.getByRole("button", { name: "Share story" }).click();
  await expect.poll(() => sentStory(standIn), { timeout: 20_000 }).toMatchObject({ category: "story" });
});
