import { apiUrl } from '../data-layer/config';
import { settingText } from '../settings';

/** A cover that names a workspace file instead of an address. */
export const FILE_COVER_PREFIX = 'tessarune-file:';

const cdnBase = () => settingText(import.meta.env.VITE_FILE_CDN_URL);

/**
 * Where stored routes are read, ending in "/": the file CDN when one is set, else the API's file host (`cdn/` under
 * the API root), which sends a reader who may see the route on to a signed address of the store.
 */
export function fileHost(base = cdnBase()): string {
  const host = base || `${apiUrl()}cdn/`;
  return host.endsWith('/') ? host : `${host}/`;
}
const ABSOLUTE = /^(https?:)?\/\//i;

/** A file's absolute address: its own `url` when absolute, else the file CDN base with its route, else `url`. */
export function resolveFileUrl(file: { url?: string | null; location?: string | null }, base = cdnBase()): string {
  const url = file.url ?? '';
  if (ABSOLUTE.test(url)) return url;
  if (base && file.location) return `${base.replace(/\/+$/, '')}/${file.location.replace(/^\/+/, '')}`;
  return url;
}

/** The file id of a cover in the file form; null for any other cover or an empty id. */
export function parseFileCoverId(cover?: string | null): string | null {
  const value = (cover ?? '').trim();
  if (!value.startsWith(FILE_COVER_PREFIX)) return null;
  return value.slice(FILE_COVER_PREFIX.length).trim() || null;
}

/** An absolute http(s) address as it is; a path under the file CDN base; the value itself without a base. */
export function normalizePublicAssetUrl(address: string, base = cdnBase()): string {
  const value = address.trim();
  if (/^https?:\/\//i.test(value) || !base) return value;
  return `${base.replace(/\/+$/, '')}/${value.replace(/^\/+/, '')}`;
}

/**
 * Whether an address lies on the file store's origin: the file CDN's when one is set; without one, any http(s) origin
 * but the page's own, so nothing stored is ever framed or embedded as the app.
 */
export function isStorageAddress(address: string | null | undefined, base = cdnBase(), page = globalThis.location?.origin): boolean {
  if (!address) return false;
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') return false;
  if (base) {
    try {
      return url.origin === new URL(base).origin;
    } catch {
      return false;
    }
  }
  return url.origin !== page;
}
