import type { BackendModule } from 'i18next';
import { isLanguage, type Language } from '.';
import type { Table } from './merge';

/**
 * An i18next backend that reads a language's table through `load`. A table
 * that could not be fetched is asked for again a few times (i18next retries
 * a read that fails with `true` as its data); meanwhile, and if it never
 * arrives, lookups fall back to English.
 */
export function tableBackend(namespace: string, load: (code: Language) => Promise<Table>): BackendModule {
  return {
    type: 'backend',
    callbackApi: true,
    init() {},
    read(language, ns, callback) {
      if (ns !== namespace || !isLanguage(language)) {
        callback(null, {});
        return;
      }
      load(language).then(
        (table) => callback(null, table),
        (error: unknown) => callback(error instanceof Error ? error : new Error(String(error)), true),
      );
    },
  };
}
