import { webDomain } from '../../../../hooks/teams/team-host';

export type InternalLinkKind = 'task' | 'doc' | 'file' | 'meeting' | 'event' | 'space';

/** A link to something in the workspace. */
export interface InternalLink {
  kind: InternalLinkKind;
  id: string;
}

const SPACE_ID = /^[0-9a-f]{24}$/i;
const QUERY_KINDS: [string, InternalLinkKind][] = [
  ['t', 'task'],
  ['f', 'file'],
  ['e', 'event'],
];
const PATH_KINDS: [RegExp, InternalLinkKind][] = [
  [/\/d\/([^/?#]+)/, 'doc'],
  [/\/share\/media\/([^/?#]+)/, 'file'],
  [/\/meetingroom\/([^/?#]+)/, 'meeting'],
];

const pageOrigin = () => window.location.origin;

function read(href: string, origin: string): URL | undefined {
  try {
    return new URL(href, origin);
  } catch {
    return undefined;
  }
}

/** What a workspace address points at, read against the page's origin; first match wins. */
export function parseInternalLink(href: string, origin = pageOrigin()): InternalLink | undefined {
  const url = read(href, origin);
  if (!url) return undefined;
  for (const [param, kind] of QUERY_KINDS) {
    const id = url.searchParams.get(param);
    if (id) return { kind, id };
  }
  for (const [pattern, kind] of PATH_KINDS) {
    const match = url.pathname.match(pattern);
    if (match) return { kind, id: decodeURIComponent(match[1]) };
  }
  const first = url.pathname.split('/')[1] ?? '';
  return SPACE_ID.test(first) ? { kind: 'space', id: first } : undefined;
}

/** The product's production host or one of its sub-domains (answers name production addresses). */
function isProductionHost(host: string): boolean {
  const domain = webDomain().toLowerCase();
  if (!domain) return false;
  const h = host.toLowerCase();
  return h === domain || h.endsWith(`.${domain}`);
}

/** A link of the production domain that names something of the workspace. */
export function isTessaruneEntityHref(href: string, origin = pageOrigin()): boolean {
  const url = read(href, origin);
  return !!url && url.protocol === 'https:' && isProductionHost(url.hostname) && !!parseInternalLink(href, origin);
}

/**
 * How a link of an answer may be followed. Only this origin's routes (also a production address that names a
 * workspace item, opened here), web pages and mail addresses are links; anything else is shown as text.
 */
export type LinkTarget =
  | { kind: 'internal'; path: string; link?: InternalLink }
  | { kind: 'external'; url: string; host: string }
  | { kind: 'mail'; url: string }
  | { kind: 'text' };

export function classifyLink(href: string | undefined | null, origin = pageOrigin()): LinkTarget {
  const raw = (href ?? '').trim();
  if (!raw) return { kind: 'text' };
  const url = read(raw, origin);
  if (!url) return { kind: 'text' };
  // Resolved first, so "//host" and "/\host" count as the other host they are.
  if (url.origin === origin || isTessaruneEntityHref(raw, origin)) {
    return { kind: 'internal', path: `${url.pathname}${url.search}${url.hash}`, link: parseInternalLink(raw, origin) };
  }
  if (url.protocol === 'http:' || url.protocol === 'https:') return { kind: 'external', url: url.href, host: url.hostname };
  if (url.protocol === 'mailto:') return { kind: 'mail', url: url.href };
  return { kind: 'text' };
}

/** The host without a leading world-wide-web label. */
export const displayDomain = (host: string) => host.replace(/^www\./i, '');
