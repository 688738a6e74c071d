import translationEN from './en/global';
import translationES from './es/global';
import translationFR from './fr/global';
import translationIT from './it/global';
import translationPT from './pt/global';
import translationDE from './de/global';
import translationVI from './vi/global';
import translationJA from './ja/global';
import translationKO from './ko/global';
import translationCS from './cs/global';

export const LANGUAGES = ['en', 'es', 'fr', 'it', 'pt', 'de', 'vi', 'ja', 'ko', 'cs'] as const;
export type Language = (typeof LANGUAGES)[number];

// Every table ships with the first load, so a language change shows its texts at once.
export const tables = {
  en: translationEN,
  es: translationES,
  fr: translationFR,
  it: translationIT,
  pt: translationPT,
  de: translationDE,
  vi: translationVI,
  ja: translationJA,
  ko: translationKO,
  cs: translationCS,
} as const;
