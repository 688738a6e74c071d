export const AUDIO_BAR_COUNT = 24;
export const AUDIO_BAR_MIN_HEIGHT = 4;
export const AUDIO_BAR_MAX_HEIGHT = 32;

export interface DictationLanguage {
  code: string;
  label: string;
}

/** The languages dictation offers, automatic detection first. */
export const DICTATION_LANGUAGES: readonly DictationLanguage[] = [
  { code: 'auto', label: 'Auto-detect' },
  { code: 'en', label: 'English' },
  { code: 'es', label: 'Español' },
  { code: 'fr', label: 'Français' },
  { code: 'it', label: 'Italiano' },
  { code: 'pt', label: 'Português' },
  { code: 'de', label: 'Deutsch' },
  { code: 'vi', label: 'Tiếng Việt' },
  { code: 'ja', label: '日本語' },
  { code: 'ko', label: '한국어' },
  { code: 'cs', label: 'Čeština' },
];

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
