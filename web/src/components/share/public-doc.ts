import { fileHost } from '../../utils/helpers/file-url';
import type { DiffBlock } from '../basics/version-history/version-diff';

/** Blocks whose `url` points at a stored file. */
export const MEDIA_BLOCKS = ['image', 'video', 'audio', 'file'];

/**
 * Whether an address is one of the file store's: on the file host (the file CDN when one is set), or a bare storage
 * route (what the editor stored before it had a file host).
 */
export function isStoredAddress(url: unknown, host = fileHost()): url is string {
  if (typeof url !== 'string' || !url) return false;
  if (url.startsWith(host)) return true;
  return !/^[a-z][a-z0-9+.-]*:/i.test(url) && !url.startsWith('/');
}

/**
 * The body's media blocks, children included, with their stored addresses replaced by signed ones (anonymous readers
 * cannot load them otherwise). A failed signing keeps the address.
 */
export async function signMedia(blocks: DiffBlock[], sign: (url: string) => Promise<string | null | undefined>): Promise<DiffBlock[]> {
  return Promise.all(
    blocks.map(async (b) => {
      const url = b.props?.url;
      const signed = MEDIA_BLOCKS.includes(b.type) && isStoredAddress(url) ? await sign(url).catch(() => null) : null;
      return {
        ...b,
        props: signed ? { ...b.props, url: signed } : b.props,
        children: b.children?.length ? await signMedia(b.children, sign) : b.children,
      };
    }),
  );
}

/** A body that is another page's address: an embedded doc. */
export const embeddedAddress = (description: string | null | undefined): string | null => {
  const trimmed = (description ?? '').trim();
  return trimmed.startsWith('https://') ? trimmed : null;
};
