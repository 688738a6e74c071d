import { expect, test } from "../support/fixtures.ts";
import { joinAsMember, openRoom } from "../support/meeting-room.ts";
import { cleanLineMicrophone, fakeMicrophoneArgs, spokenWav } from "../support/spoken-audio.ts";

// Live captions of a call on the stand-in's meeting session: Chromium's microphone says a sentence (espeak-ng's voice,
// over and over with quiet between), the stand-in's recogniser hears the speaker, and the captions reach the others.

const SPOKEN = "we need more time for the project";
const spokenFile = spokenWav(SPOKEN, 3000);

test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), ...fakeMicrophoneArgs(spokenFile, { once: false })] }),
});

test("what one member says shows in the other's live captions", async ({ browser, standIn }) => {
  // Two browsers join a call, and the recogniser runs in real time on a shared machine.
  test.setTimeout(180_000);
  const dana = await openRoom(browser, standIn, "demo@tessarune.test", cleanLineMicrophone);
  await joinAsMember(dana);
  // Alex listens with the microphone off, so every word in the captions is Dana's.
  const alex = await openRoom(browser, standIn, "alex@tessarune.test", cleanLineMicrophone);
  await alex.page.getByTestId("meeting-preview").getByRole("button", { name: "Mute microphone" }).click();
  await joinAsMember(alex);
  await expect(alex.page.getByTestId("participant-name")).toHaveText(["Dana Demo", "You"]);

  const menu = await alex.room.openSettings();
  await menu.getByTestId("setting-captions").click();
  const captions = alex.page.getByTestId("captions");
  await expect(captions).toBeVisible();
  // The sentence's start, cut by the microphone's start and bent by a loaded machine's audio, may be heard
  // differently from time to time; its end is firm.
  await expect(captions).toContainText("time for the project", { timeout: 90_000 });
});
