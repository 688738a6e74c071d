import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";

// Dictation into the collaborative editor on the editor harness page, with Chromium's fake microphone streamed to the
// stand-in's scripted transcription.

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

const harness = useHarness("editor");
test.describe.configure({ timeout: 90_000 });

test("the slash menu's Voice to Text dictates into the line at the caret and a paragraph after it", async ({ browser }) => {
  await harness.standIn.transcribe(["First line spoken", "Second line spoken"]);
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("/mic");
  await page.getByRole("option", { name: /Voice to Text/ }).click();

  const overlay = page.getByTestId("speech-overlay");
  await expect(overlay).toHaveAttribute("data-state", "recording");
  // Each audio event plays one step of the script (a partial, then the final sentence); the editor's overlay shows
  // only the running partial, so the stand-in tells when all four steps went out.
  await expect.poll(async () => (await harness.standIn.transcribe()).received[0]?.events ?? 0, { timeout: 10_000 }).toBeGreaterThan(4);
  // The harness page carries no stylesheet: the round stop button, which has no text, has no size to click on.
  await page.getByRole("button", { name: "Stop recording" }).dispatchEvent("click");
  await expect(page.getByTestId("speech-segments").locator("p")).toHaveText(["First line spoken", "Second line spoken"]);
  await page.getByRole("button", { name: "Insert" }).click();
  await expect(overlay).toHaveCount(0);

  const lines = editorOf(page).locator(".bn-block-content");
  await expect(lines.filter({ hasText: "spoken" })).toHaveText(["First line spoken", "Second line spoken"]);
  await expect.poll(() => harness.standIn.collabText(room)).toContain("Second line spoken");
});

test("the side menu's Voice to Text dictates after the block it was opened beside", async ({ browser }) => {
  await harness.standIn.transcribe(["Spoken after the second"]);
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("First line");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Second line");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Third line");
  // The caret stays in the third line; the menu is opened beside the second.
  await editorOf(page).getByText("Second line").hover();
  await page.locator(".bn-side-menu [draggable='true']").click();
  await page.locator(".bn-drag-handle-menu").getByRole("menuitem", { name: "Voice to Text" }).click();

  const overlay = page.getByTestId("speech-overlay");
  await expect(overlay).toHaveAttribute("data-state", "recording");
  await expect.poll(async () => (await harness.standIn.transcribe()).received[0]?.events ?? 0, { timeout: 10_000 }).toBeGreaterThan(2);
  await page.getByRole("button", { name: "Stop recording" }).dispatchEvent("click");
  await expect(page.getByTestId("speech-segments").locator("p")).toHaveText(["Spoken after the second"]);
  await page.getByRole("button", { name: "Insert" }).click();
  await expect(overlay).toHaveCount(0);

  await expect(editorOf(page).locator(".bn-block-content")).toHaveText(["First line", "Second line", "Spoken after the second", "Third line"]);
  await expect.poll(() => harness.standIn.collabText(room)).toContain("Spoken after the second");
});
