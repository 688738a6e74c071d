import { act, render, screen } from '@testing-library/react';
import { useTranslation } from 'react-i18next';
import { afterEach, describe, expect, it } from 'vitest';
import { LANGUAGES } from '../locales';
import i18n, { NAMESPACE } from './i18n';

describe('the tables', () => {
  afterEach(() => i18n.changeLanguage('en'));

  it('all ten are there from the start, before any language is asked for', () => {
    expect(i18n.isInitialized).toBe(true);
    expect(i18n.language).toBe('en');
    for (const code of LANGUAGES) expect(i18n.hasResourceBundle(code, NAMESPACE), code).toBe(true);
    expect(i18n.t('categories.home')).toBe('Home');
  });

  it('a language change shows the chosen language at once', () => {
    const Label = () => {
      const { t } = useTranslation();
      return <span data-testid="label">{t('categories.home')}</span>;
    };
    const { unmount } = render(<Label />);
    expect(screen.getByTestId('label')).toHaveTextContent('Home');
    act(() => {
      void i18n.changeLanguage('ko');
    });
    expect(i18n.language).toBe('ko');
    expect(screen.getByTestId('label')).toHaveTextContent('홈');
    unmount();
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
