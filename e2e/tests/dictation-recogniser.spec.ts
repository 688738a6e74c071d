import { expect, test } from "../support/fixtures.ts";
import { cleanLineMicrophone, fakeMicrophoneArgs, spokenWav } from "../support/spoken-audio.ts";

// Dictation against the stand-in's own recogniser: Chromium's microphone plays a sentence spoken by espeak-ng (with a
// second of quiet before it and some after, once), the real client streams it, and pocketsphinx transcribes it.

const SPOKEN = "we need more time for the project";
const CONTENT_WORDS = ["we", "need", "more", "time", "project"];
const wordsHeard = (text: string) => {
  const words = new Set(text.toLowerCase().split(/[^a-z']+/));
  return CONTENT_WORDS.filter((w) => words.has(w)).length;
};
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
  // What the recogniser hears varies from run to run: the sentence's start is cut by the microphone's start, and a
  // loaded machine bends the audio ("to our time of the project", "he needs more time for the product" with a CPU
  // hog per core, sometimes only one of its words). A word of the sentence coming back shows the stream carried it.
  const transcript = page.getByTestId("speech-transcript");
  await expect.poll(async () => wordsHeard((await transcript.textContent()) ?? ""), { timeout: 60_000 }).toBeGreaterThanOrEqual(1);
  await expect(overlay).toHaveAttribute("data-state", "review", { timeout: 30_000 });
  const segments = page.getByTestId("speech-segments").locator("p");
  await expect(segments).toHaveCount(1);
  const said = ((await segments.textContent()) ?? "").trim();
  expect(wordsHeard(said), said).toBeGreaterThanOrEqual(1);
  await page.getByRole("button", { name: "Insert" }).click();
  await expect(page.getByTestId("composer-editor").locator("[contenteditable=true]")).toContainText(said);

  // The words came back as a partial result first, then as the final one.
  const seen = await standIn.transcribe();
  const results: { text: string; partial: boolean }[] = seen.received[0].results;
  expect(results.map((r) => r.partial)).toEqual([true, false]);
  expect(results[0].text.trim()).not.toBe("");
  expect(wordsHeard(results[1].text), results[1].text).toBeGreaterThanOrEqual(1);
});
