// Verification, recovery and phone hand-off links carry sign-in tokens and e-mails in their query, so no
// address that reaches an analytics or error report keeps its query.

// An absolute address (any scheme followed by "//", the app's deep link included) or a path, then its query.
// Quotes and backslashes end an address, so addresses inside JSON text are found too and the JSON stays valid.
const ADDRESS_QUERY = /((?:\b[a-z][a-z0-9+.-]*:\/\/|(?<![\w./-])\/)[^\s?#"'`<>\\]*)\?[^\s#"'`<>\\]*/gi;

/** The text with every address in it cut before its query. */
export function withoutQueries(text: string): string {
  return text.includes('?') ? text.replace(ADDRESS_QUERY, '$1') : text;
}

const isPlainObject = (value: unknown): value is Record<string, unknown> => {
  if (value === null || typeof value !== 'object') return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
};

/**
 * Report data (texts, arrays, plain objects) with every address inside it cut before its query. What holds no
 * such address comes back as it was given; anything else (binary payloads, class instances) is left alone.
 */
export function scrubAddresses<T>(value: T): T {
  if (typeof value === 'string') return withoutQueries(value) as T;
  if (Array.isArray(value)) {
    const items = value.map(scrubAddresses);
    return (items.some((item, i) => item !== value[i]) ? items : value) as T;
  }
  if (isPlainObject(value)) {
    let changed = false;
    const out: Record<string, unknown> = {};
    for (const [key, item] of Object.entries(value)) {
      out[key] = scrubAddresses(item);
      if (out[key] !== item) changed = true;
    }
    return (changed ? out : value) as T;
  }
  return value;
}
