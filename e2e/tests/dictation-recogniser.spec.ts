import { expect, test } from "../support/fixtures.ts";
import { cleanLineMicrophone, fakeMicrophoneArgs, spokenWav } from "../support/spoken-audio.ts";

// Dictation against the stand-in's own recogniser: Chromium's microphone plays a sentence spoken by espeak-ng (with a
// second of quiet before it and some after, once), the real client streams it, and pocketsphinx transcribes it.

const SPOKEN = "we need more time for the project";
const spokenFile = spokenWav(SPOKEN, 1500);

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), ...fakeMicrophoneArgs(spokenFile, { once: true })] }),
});

test("a spoken sentence comes back as a partial, then a final transcript, and the quiet after it stops the recording", async ({ page, standIn }) => {
  // The recogniser runs in real time on a shared machine.
  test.setTimeout(120_000);
  await cleanLineMicrophone(page);
  await standIn.signIn(page.context());
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true]")).toBeVisible({ timeout: 45_000 });

  await page.getByRole("button", { name: "Voice input" }).click();
  const overlay = page.getByTestId("speech-overlay");
  await expect(overlay).toHaveAttribute("data-state", "recording");
  // The sentence's start, cut by the microphone's start and bent by a loaded machine's audio, may be heard
  // differently from run to run; its end is firm.
  const heard = /time for the project$/;
  await expect(page.getByTestId("speech-transcript")).toContainText(heard, { timeout: 60_000 });
  await expect(overlay).toHaveAttribute("data-state", "review", { timeout: 30_000 });
  await expect(page.getByTestId("speech-segments").locator("p")).toHaveText([heard]);
  await page.getByRole("button", { name: "Insert" }).click();
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true]")).toContainText("time for the project");

  // The words came back as a partial result first, then as the final one.
  const seen = await standIn.transcribe();
  const results: { text: string; partial: boolean }[] = seen.received[0].results;
  expect(results.map((r) => r.partial)).toEqual([true, false]);
  for (const r of results) expect(r.text).toMatch(heard);
});
