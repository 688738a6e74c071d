import english from './en/global';
import type { Table } from './merge';

export const LANGUAGES = ['en', 'es', 'fr', 'it', 'pt', 'de', 'vi', 'ja', 'ko', 'cs'] as const;
export type Language = (typeof LANGUAGES)[number];

/** The language every lookup falls back to; its table ships with the first load. */
export const FALLBACK_LANGUAGE = 'en' satisfies Language;
export { english };

export const isLanguage = (code: string): code is Language => (LANGUAGES as readonly string[]).includes(code);

// Every other table is a chunk of its own, fetched when its language is chosen.
const lazyTables = import.meta.glob<Table>(['./*/global.ts', '!./en/global.ts'], { import: 'default' });

/** The table of one language: English at once, any other from its chunk. */
export function loadTable(code: Language): Promise<Table> {
  if (code === FALLBACK_LANGUAGE) return Promise.resolve(english);
  const load = lazyTables[`./${code}/global.ts`];
  if (!load) return Promise.reject(new Error(`There is no translation table for ${code}`));
  return load();
}
