import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';
import { LANGUAGES, tables } from '../locales';
import { isDevelopment } from './settings';

export const NAMESPACE = 'global';

const resources = Object.fromEntries(LANGUAGES.map((code) => [code, { [NAMESPACE]: tables[code] }]));

// Lookup order: current language, English, the default text at the call, the key.
if (!i18n.isInitialized) {
  void i18n.use(initReactI18next).init({
    resources,
    lng: 'en',
    fallbackLng: 'en',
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
