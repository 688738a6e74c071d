import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { Page } from "@playwright/test";

// A spoken sentence for Chromium's fake microphone: espeak-ng's voice, which the stand-in's recogniser understands.

/** A WAV of the sentence with a second of quiet before it and `quietAfterMs` after it. */
export function spokenWav(sentence: string, quietAfterMs: number): string {
  const wav = path.join(mkdtempSync(path.join(tmpdir(), "spoken-")), "spoken.wav");
  execFileSync("espeak-ng", ["-v", "en-us+klatt", "-s", "175", "-m", "-w", wav, `<speak><break time="1000ms"/>${sentence}<break time="${quietAfterMs}ms"/></speak>`]);
  return wav;
}

/** Chromium's flags for a fake camera and a fake microphone playing the file: once, or over and over. */
export const fakeMicrophoneArgs = (wav: string, { once }: { once: boolean }) => [
  "--use-fake-device-for-media-stream",
  "--use-fake-ui-for-media-stream",
  `--use-file-for-fake-audio-capture=${wav}${once ? "%noloop" : ""}`,
];

/**
 * The file is a clean line, not a room: the browser's echo cancelling, noise suppression and gain control would only
 * mangle a synthetic voice, so the page's microphone requests ask for the one plain microphone.
 */
export async function cleanLineMicrophone(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const original = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
    navigator.mediaDevices.getUserMedia = (constraints) =>
      original(constraints?.audio ? { ...constraints, audio: { channelCount: 1, echoCancellation: false, noiseSuppression: false, autoGainControl: false } } : constraints);
  });
}
