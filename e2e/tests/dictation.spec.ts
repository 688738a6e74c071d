import type { Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

// Dictation in test builds: the real transcription client streams Chromium's fake microphone to the stand-in, which
// answers with a scripted transcript in the service's event-stream framing.

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

async function openChat(page: Page, standIn: StandIn, id: string) {
  await standIn.signIn(page.context());
  await page.goto(`/chats/${id}`);
  await expect(page.getByTestId("chat-page")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true]")).toBeVisible();
}

test("dictating into the composer inserts the accepted transcript", async ({ page, standIn }) => {
  await standIn.transcribe(["Hello team", "Ship it today"]);
  await openChat(page, standIn, standIn.seedInfo.privat);

  await page.getByRole("button", { name: "Voice input" }).click();
  const overlay = page.getByTestId("speech-overlay");
  await expect(overlay).toHaveAttribute("data-state", "recording");
  await expect(page.getByRole("button", { name: "Voice input" })).toBeDisabled();
  // Both sentences come back while the microphone streams.
  await expect(page.getByTestId("speech-transcript")).toContainText("Ship it today", { timeout: 10_000 });
  await expect(page.getByTestId("speech-transcript")).toContainText("Hello team");

  await page.getByRole("button", { name: "Stop recording" }).click();
  await expect(overlay).toHaveAttribute("data-state", "review");
  await expect(page.getByTestId("speech-segments").locator("p")).toHaveText(["Hello team", "Ship it today"]);
  await page.getByRole("button", { name: "Insert" }).click();
  await expect(overlay).toHaveCount(0);

  const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
  // The text starts the message and ends it: no empty line before or after it.
  await expect(editor.locator(".bn-block-content")).toHaveText(["Hello team", "Ship it today"]);
  await expect(page.getByTestId("send-message")).toHaveAttribute("data-ready", "true");

  // The stream was signed with the issued credentials and carried real audio; 'auto' lets the service identify it.
  const seen = await standIn.transcribe();
  expect(seen.streams).toBe(1);
  expect(seen.received[0].identify).toBe(true);
  expect(seen.received[0].bytes).toBeGreaterThan(0);
});

test("a refused microphone shows a clear message and leaves the composer as it was", async ({ page, standIn }) => {
  await page.addInitScript(() => {
    navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException("Permission denied", "NotAllowedError"));
  });
  await openChat(page, standIn, standIn.seedInfo.privat);
  await page.getByRole("button", { name: "Voice input" }).click();
  await expect(page.getByText("Microphone permission denied").first()).toBeVisible();
  await expect(page.getByTestId("speech-overlay")).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Voice input" })).toBeEnabled();
});
