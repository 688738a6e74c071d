import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import i18n from '../utils/i18n';
import { LANGUAGES, tables } from '.';
import { flattenKeys, isEnglishOnly, mergeGroups } from './merge';

const englishKeys = flattenKeys(tables.en);

describe('translation tables', () => {
  it('there is one table per language folder and each of the ten has texts', () => {
    const folders = Object.keys(import.meta.glob('./*/global.ts')).map((path) => path.split('/')[1]);
    expect(folders.sort()).toEqual([...LANGUAGES].sort());
    expect(LANGUAGES).toHaveLength(10);
    for (const code of LANGUAGES) expect(flattenKeys(tables[code]).length, code).toBeGreaterThan(0);
  });

  it.each(LANGUAGES.filter((code) => code !== 'en'))('%s holds every text English holds outside the English-only groups', (code) => {
    const keys = new Set(flattenKeys(tables[code]));
    const missing = englishKeys.filter((key) => !isEnglishOnly(key) && !keys.has(key));
    expect(missing).toEqual([]);
  });

  it.each(LANGUAGES.filter((code) => code !== 'en'))('%s holds no text that English lacks, nor English-only texts', (code) => {
    const english = new Set(englishKeys);
    const keys = flattenKeys(tables[code]);
    expect(keys.filter((key) => !english.has(key))).toEqual([]);
    expect(keys.filter(isEnglishOnly)).toEqual([]);
  });

  it('every text the client asks for by a fixed key is in the tables, except those that show their default text everywhere', () => {
    // Keys the tables leave out on purpose: their default texts show in every language.
    const byDefault = (key: string) =>
      key.startsWith('home.') ||
      ['general.doc', 'general.file', 'general.today', 'general.yesterday', 'general.loading', 'general.loadmore', 'general.taskname', 'workspaces.teams', 'reports.my_daily_report', 'sidebar.home'].includes(key);
    const source = join(__dirname, '..');
    const files = (readdirSync(source, { recursive: true }) as string[]).filter((f) => /\.tsx?$/.test(f) && !/\.test\.tsx?$/.test(f));
    const english = new Set(englishKeys);
    const asked = new Set<string>();
    for (const file of files) {
      for (const match of readFileSync(join(source, file), 'utf8').matchAll(/\bt\(\s*['"]([\w-]+(?:\.[\w-]+)+)['"]/g)) asked.add(match[1]);
    }
    expect(asked.size).toBeGreaterThan(500);
    const plain = (key: string) => english.has(key) || englishKeys.some((k) => k.startsWith(`${key}_`));
    expect([...asked].filter((key) => !plain(key) && !byDefault(key)).sort()).toEqual([]);
  });

  it('every leaf is a non-empty text', () => {
    for (const code of LANGUAGES) {
      const walk = (node: unknown, path: string): void => {
        if (typeof node === 'string') expect(node.trim(), `${code}:${path}`).not.toBe('');
        else for (const [k, v] of Object.entries(node as object)) walk(v, path ? `${path}.${k}` : k);
      };
      walk(tables[code], '');
    }
  });

  it('refuses two group files that define the same text', () => {
    expect(() => mergeGroups({ './a.json': { general: { create: 'A' } }, './b.json': { general: { create: 'B' } } })).toThrow(
      'general.create',
    );
    expect(mergeGroups({ './a.json': { general: { create: 'A' } }, './b.json': { general: { cancel: 'B' } } })).toEqual({
      general: { create: 'A', cancel: 'B' },
    });
  });
});

describe('lookup and fallback', () => {
  const inLanguage = (code: string) => i18n.getFixedT(code);

  it('uses the current language when the table has the text', () => {
    expect(inLanguage('fr')('categories.home')).toBe('Accueil');
    expect(inLanguage('ko')('docs.addcover')).toBe('커버 추가');
  });

  it('falls back to English, then to the default text, then to the key', () => {
    expect(inLanguage('de')('onboarding.checklist.gettingStarted')).toBe('Getting Started');
    expect(inLanguage('ja')('home.your_work', 'Your work')).toBe('Your work');
    expect(inLanguage('en')('home.your_work', { defaultValue: 'Your work' })).toBe('Your work');
    expect(inLanguage('cs')('no.such.key')).toBe('no.such.key');
  });

  it('inserts placeholder values unescaped', () => {
    const t = inLanguage('en');
    expect(t('messages.empty-state-v1', { name: t('general.space_plural') })).toBe('Looks like no Spaces were uploaded');
    expect(t('messages.empty-state-v1', { name: '<b>&' })).toBe('Looks like no <b>& were uploaded');
  });

  it('reads _plural keys by their full name and a count lookup uses the plain key without CLDR variants', () => {
    const t = inLanguage('en');
    expect(t('time.minago_plural')).toBe(' mins ago');
    expect(t('general.space', { count: 3 })).toBe('Space');
  });

  it('a count lookup uses the CLDR category suffix when the table has it', () => {
    i18n.addResourceBundle('cs', 'global', { test: { file_one: '{{count}} soubor', file_few: '{{count}} soubory', file_other: '{{count}} souborů' } }, true, true);
    const t = inLanguage('cs');
    expect(t('test.file', { count: 1 })).toBe('1 soubor');
    expect(t('test.file', { count: 3 })).toBe('3 soubory');
    expect(t('test.file', { count: 7 })).toBe('7 souborů');
    i18n.removeResourceBundle('cs', 'global');
    i18n.addResourceBundle('cs', 'global', tables.cs);
  });

  it('starts in English with global as the one namespace', () => {
    expect(i18n.language).toBe('en');
    expect(i18n.options.defaultNS).toBe('global');
  });
});
