import { act, render, screen } from '@testing-library/react';
import { createInstance } from 'i18next';
import { useTranslation } from 'react-i18next';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { english, LANGUAGES, type Language } from '../locales';
import { tableBackend } from '../locales/backend';
import type { Table } from '../locales/merge';
import i18n, { NAMESPACE } from './i18n';

const others = LANGUAGES.filter((code) => code !== 'en');

describe('loading the tables', () => {
  afterEach(() => i18n.changeLanguage('en'));

  // Runs first: the other tests load tables.
  it('holds only the English table until another language is asked for', () => {
    expect(i18n.isInitialized).toBe(true);
    expect(i18n.language).toBe('en');
    expect(i18n.hasResourceBundle('en', NAMESPACE)).toBe(true);
    for (const code of others) expect(i18n.hasResourceBundle(code, NAMESPACE), code).toBe(false);
    expect(i18n.t('categories.home')).toBe('Home');
  });

  it('a language change keeps English until its table has arrived, then switches', async () => {
    const changed = vi.fn();
    i18n.on('languageChanged', changed);
    try {
      const switching = i18n.changeLanguage('fr');
      expect(i18n.language).toBe('en');
      expect(i18n.t('categories.home')).toBe('Home');
      expect(changed).not.toHaveBeenCalled();
      await switching;
      expect(i18n.hasResourceBundle('fr', NAMESPACE)).toBe(true);
      expect(i18n.language).toBe('fr');
      expect(i18n.t('categories.home')).toBe('Accueil');
      expect(changed.mock.calls).toEqual([['fr']]);
    } finally {
      i18n.off('languageChanged', changed);
    }
  });

  it('a screen shows English, never keys, while the table loads, then the chosen language', async () => {
    const Label = () => {
      const { t } = useTranslation();
      return <span data-testid="label">{t('categories.home')}</span>;
    };
    const { unmount } = render(<Label />);
    expect(screen.getByTestId('label')).toHaveTextContent('Home');
    let switching!: Promise<unknown>;
    act(() => {
      switching = i18n.changeLanguage('ko');
    });
    expect(screen.getByTestId('label')).toHaveTextContent('Home');
    await act(() => switching);
    expect(screen.getByTestId('label')).toHaveTextContent('홈');
    unmount();
  });

  it('of two quick changes the later one wins, whichever table arrives first', async () => {
    const first = i18n.changeLanguage('de');
    const second = i18n.changeLanguage('ja');
    await Promise.all([first, second]);
    expect(i18n.language).toBe('ja');
    await i18n.changeLanguage('it');
    const back = i18n.changeLanguage('en');
    expect(i18n.language).toBe('en');
    await back;
    expect(i18n.language).toBe('en');
  });

  it('a table already loaded switches at once', async () => {
    await i18n.changeLanguage('es');
    await i18n.changeLanguage('en');
    void i18n.changeLanguage('es');
    expect(i18n.language).toBe('es');
  });
});

describe('choosing the language', () => {
  afterEach(() => i18n.changeLanguage('en'));

  it.each([
    ['fr', 'fr', 'Accueil'],
    ['fr-FR', 'fr', 'Accueil'],
    ['FR', 'fr', 'Accueil'],
    ['pt-BR', 'pt', 'Início'],
    ['de', 'de', 'Startseite'],
    ['en-US', 'en', 'Home'],
    ['zh', 'en', 'Home'],
    ['xx', 'en', 'Home'],
    ['', 'en', 'Home'],
  ])('%j becomes %s', async (asked, language, home) => {
    await i18n.changeLanguage(asked);
    expect(i18n.language).toBe(language);
    expect(i18n.resolvedLanguage).toBe(language);
    expect(i18n.languages).toEqual(language === 'en' ? ['en'] : [language, 'en']);
    expect(i18n.t('categories.home')).toBe(home);
  });
});

describe('a table that cannot be fetched', () => {
  const instance = (load: (code: Language) => Promise<Table>) => {
    const i = createInstance();
    void i.use(tableBackend(NAMESPACE, load)).init({
      resources: { en: { [NAMESPACE]: english } },
      partialBundledLanguages: true,
      lng: 'en',
      fallbackLng: 'en',
      supportedLngs: [...LANGUAGES],
      ns: [NAMESPACE],
      defaultNS: NAMESPACE,
      nsSeparator: false,
      initAsync: false,
      maxRetries: 2,
      retryTimeout: 1,
    });
    return i;
  };

  it('is asked for again, and a later success is used', async () => {
    let calls = 0;
    const i = instance(async () => {
      calls += 1;
      if (calls < 2) throw new Error('offline');
      return { categories: { home: 'Accueil' } };
    });
    await i.changeLanguage('fr');
    expect(calls).toBe(2);
    expect(i.t('categories.home')).toBe('Accueil');
  });

  it('leaves the texts in English and is fetched again at the next change', async () => {
    let online = false;
    const load = vi.fn(async () => {
      if (!online) throw new Error('offline');
      return { categories: { home: 'Accueil' } };
    });
    const i = instance(load);
    await i.changeLanguage('fr');
    expect(load).toHaveBeenCalledTimes(3);
    expect(i.language).toBe('fr');
    expect(i.t('categories.home')).toBe('Home');
    expect(i.t('no.such.key', 'Default')).toBe('Default');

    online = true;
    await i.changeLanguage('en');
    await i.changeLanguage('fr');
    expect(i.t('categories.home')).toBe('Accueil');
  });
});
