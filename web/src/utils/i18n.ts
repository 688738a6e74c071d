import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';
import { english, FALLBACK_LANGUAGE, LANGUAGES, loadTable } from '../locales';
import { tableBackend } from '../locales/backend';
import { isDevelopment } from './settings';

export const NAMESPACE = 'global';

// Only English is bundled; changeLanguage fetches the chosen language's table
// and switches once it has arrived, so until then the texts stay in English.
// Lookup order: current language, English, the default text at the call, the key.
if (!i18n.isInitialized) {
  void i18n
    .use(initReactI18next)
    .use(tableBackend(NAMESPACE, loadTable))
    .init({
      resources: { [FALLBACK_LANGUAGE]: { [NAMESPACE]: english } },
      partialBundledLanguages: true,
      lng: FALLBACK_LANGUAGE,
      fallbackLng: FALLBACK_LANGUAGE,
      supportedLngs: [...LANGUAGES],
      ns: [NAMESPACE],
      defaultNS: NAMESPACE,
      keySeparator: '.',
      nsSeparator: false,
      interpolation: { escapeValue: false },
      returnNull: false,
      debug: isDevelopment() && import.meta.env.MODE !== 'test',
      initAsync: false,
    });
}

export default i18n;
