/** What the cover search starts from: the first word of an item's name. */
export const firstWord = (title?: string | null) => (title ?? '').trim().split(/\s+/)[0] ?? '';
