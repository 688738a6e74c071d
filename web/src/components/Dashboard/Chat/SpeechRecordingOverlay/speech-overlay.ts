import { LANGUAGE_OPTIONS, type SpeechLanguage } from '../../../../hooks/speech/use-speech-to-text';

export const AUDIO_BAR_COUNT = 24;
export const AUDIO_BAR_MIN_HEIGHT = 4;
export const AUDIO_BAR_MAX_HEIGHT = 32;

export type DictationLanguage = SpeechLanguage;
/** The dictation hook's languages, automatic detection first. */
export const DICTATION_LANGUAGES = LANGUAGE_OPTIONS;

/** Bar heights in px: tallest in the middle, each at least the minimum. */
export function barHeights(level: number): number[] {
  const c = (AUDIO_BAR_COUNT - 1) / 2;
  const span = AUDIO_BAR_MAX_HEIGHT - AUDIO_BAR_MIN_HEIGHT;
  return Array.from({ length: AUDIO_BAR_COUNT }, (_, i) => {
    const w = 1 - Math.abs(i - c) / c;
    return Math.max(AUDIO_BAR_MIN_HEIGHT, AUDIO_BAR_MIN_HEIGHT + level * w * span);
  });
}

/** Minutes, a colon and two-digit seconds. */
export const formatTimer = (seconds: number) => `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;

/** The label of the current language, automatic detection when the code is unknown. */
export const languageLabel = (code: string, list: readonly DictationLanguage[] = DICTATION_LANGUAGES) =>
  (list.find((l) => l.code === code) ?? list[0]).label;
