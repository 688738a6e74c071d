export type Table = { [key: string]: string | Table };

/**
 * Merges the group files of one language into its table. Two files that
 * define the same text is a mistake in the tables, so it fails loudly.
 */
export function mergeGroups(files: Record<string, Table>): Table {
  const table: Table = {};
  const merge = (target: Table, source: Table, path: string, file: string) => {
    for (const [key, value] of Object.entries(source)) {
      const at = path ? `${path}.${key}` : key;
      const existing = target[key];
      if (typeof value === 'string') {
        if (existing !== undefined) throw new Error(`Translation key ${at} is defined twice (${file})`);
        target[key] = value;
      } else {
        if (typeof existing === 'string') throw new Error(`Translation key ${at} is defined twice (${file})`);
        const child: Table = existing ?? {};
        target[key] = child;
        merge(child, value, at, file);
      }
    }
  };
  for (const file of Object.keys(files).sort()) merge(table, files[file], '', file);
  return table;
}

/** The dotted keys of a table. */
export function flattenKeys(table: Table, prefix = ''): string[] {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'string' ? [prefix + key] : flattenKeys(value, `${prefix}${key}.`),
  );
}

/** Texts that exist only in English; the other languages show them through the fallback. */
export const ENGLISH_ONLY_GROUPS = ['onboarding', 'recentlyDeleted', 'brain_bootstrap'] as const;
export const ENGLISH_ONLY_KEYS = [
  'modals.invite_email_hint',
  'modals.message_placeholder',
  'modals.no_space_info',
  'modals.recipient_email',
  'modals.recipient_member',
  'modals.send_invitation_message',
  'modals.send_to',
  'folders.move_out_of_folder',
  'folders.moved_items',
  'folders.moved_to',
  'chat_input.ask_ai',
  'chat_input.ask_ai_tooltip',
] as const;

export const isEnglishOnly = (key: string): boolean =>
  ENGLISH_ONLY_GROUPS.some((group) => key.startsWith(`${group}.`)) || (ENGLISH_ONLY_KEYS as readonly string[]).includes(key);
