import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { expect, test } from "../support/fixtures.ts";

// Dictation against the stand-in's own recogniser: Chromium's microphone plays a sentence spoken by espeak-ng (with a
// second of quiet before it and some after, once), the real client streams it, and pocketsphinx transcribes it.

const SPOKEN = "we need more time for the project";
const spokenWav = path.join(mkdtempSync(path.join(tmpdir(), "dictation-")), "spoken.wav");
execFileSync("espeak-ng", ["-v", "en-us+klatt", "-s", "175", "-m", "-w", spokenWav, `<speak><break time="1000ms"/>${SPOKEN}<break time="1500ms"/></speak>`]);

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({
      ...launchOptions,
      args: [
        ...(launchOptions.args ?? []),
        "--use-fake-device-for-media-stream",
        "--use-fake-ui-for-media-stream",
        `--use-file-for-fake-audio-capture=${spokenWav}%noloop`,
      ],
    }),
});

test("a spoken sentence comes back as a partial, then a final transcript, and the quiet after it stops the recording", async ({ page, standIn }) => {
  // The recogniser runs in real time on a shared machine.
  test.setTimeout(120_000);
  await standIn.signIn(page.context());
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true]")).toBeVisible({ timeout: 45_000 });

  await page.getByRole("button", { name: "Voice input" }).click();
  const overlay = page.getByTestId("speech-overlay");
  await expect(overlay).toHaveAttribute("data-state", "recording");
  await expect(page.getByTestId("speech-transcript")).toContainText(SPOKEN, { timeout: 60_000 });
  await expect(overlay).toHaveAttribute("data-state", "review", { timeout: 30_000 });
  await expect(page.getByTestId("speech-segments").locator("p")).toHaveText([SPOKEN]);
  await page.getByRole("button", { name: "Insert" }).click();
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true]")).toContainText(SPOKEN);

  const seen = await standIn.transcribe();
  expect(seen.received[0].results).toEqual([
    { text: SPOKEN, partial: true },
    { text: SPOKEN, partial: false },
  ]);
});
