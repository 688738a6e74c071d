import type { Entity } from '../../js/types';

/** A map that forgets its oldest key once it holds more than `limit`. */
export class BoundedMap<K, V> extends Map<K, V> {
  constructor(private readonly limit: number) {
    super();
  }
  override set(key: K, value: V): this {
    if (!this.has(key) && this.size >= this.limit) {
      const oldest = this.keys().next();
      if (!oldest.done) this.delete(oldest.value);
    }
    return super.set(key, value);
  }
}

const PARSE_MEMORY = 1000;

export interface InlineItem {
  type: string;
  text?: string;
  href?: string;
  styles?: Record<string, string | boolean | undefined>;
  content?: InlineItem[] | string;
  props?: Record<string, unknown>;
}

export interface BodyBlock {
  id?: string;
  type: string;
  props?: Record<string, unknown>;
  content?: InlineItem[] | string | { type: 'tableContent'; rows?: { cells?: unknown[] }[] };
  children?: BodyBlock[];
}

const parsed = new BoundedMap<string, BodyBlock[] | null>(PARSE_MEMORY);

/** The body as a block list when it is one (a JSON array whose first item has a type), else null. */
export function parseBlocks(text: string | null | undefined): BodyBlock[] | null {
  if (!text) return null;
  const known = parsed.get(text);
  if (known !== undefined) return known;
  let result: BodyBlock[] | null = null;
  if (text.trim().startsWith('[')) {
    try {
      const value: unknown = JSON.parse(text);
      if (Array.isArray(value) && value.length > 0) {
        const first = value[0] as { type?: unknown } | null;
        if (first && typeof first === 'object' && typeof first.type === 'string' && first.type) result = value as BodyBlock[];
      }
    } catch {
      result = null;
    }
  }
  parsed.set(text, result);
  return result;
}

// A host: labels of letters, digits and dashes, dot-separated, with an optional port.
const HOST = String.raw`[\p{L}\p{N}-]+(?:\.[\p{L}\p{N}-]+)*(?::\d+)?`;
// A link never reaches past white space.
const REST = String.raw`(?:[/?#]\S*)?`;
const USER = String.raw`[^\s@/:]+@`;
const FIGMA = String.raw`https:\/\/(?:[\w-]+\.)?figma\.com\/(?:file|proto|design|embed|embed_v2)\/[A-Za-z0-9]{22,128}\S*`;
const CANDIDATE = String.raw`(?:[a-z]{3,9}:(?:\/\/)?(?:${USER})?${HOST}|(?:www\.|${USER})${HOST})${REST}`;
const TOKEN = new RegExp(`(${FIGMA})|(${CANDIDATE})`, 'giu');
// No global flag: a test must leave no position behind for the next search.
const ANY_TOKEN = new RegExp(TOKEN.source, 'iu');

/** Whether the text holds a link candidate or a Figma address. */
export function hasLinkCandidate(text: string): boolean {
  return ANY_TOKEN.test(text);
}

const OPENABLE = new Set(['http:', 'https:', 'mailto:']);

/** The address a link candidate opens, or null when it is not an http, https or mailto address. */
export function safeHref(candidate: string): string | null {
  const hasScheme = /^[a-z][a-z0-9+.-]*:/i.test(candidate) && !/^[^\s@/:]+@/.test(candidate);
  let url: URL;
  try {
    // An address without a scheme is taken as a web address; a page-relative "//" would inherit the desktop
    // program's own scheme.
    url = hasScheme ? new URL(candidate) : new URL(`https://${candidate}`);
  } catch {
    return null;
  }
  return OPENABLE.has(url.protocol) ? url.href : null;
}

export type BodySegment =
  | { kind: 'text'; text: string }
  | { kind: 'link'; text: string; href: string }
  | { kind: 'figma'; text: string }
  | { kind: 'mention'; text: string };

function linkSegments(text: string, out: BodySegment[]) {
  let at = 0;
  const push = (s: string) => {
    if (!s) return;
    const last = out[out.length - 1];
    if (last?.kind === 'text') last.text += s;
    else out.push({ kind: 'text', text: s });
  };
  for (const match of text.matchAll(TOKEN)) {
    const start = match.index ?? 0;
    push(text.slice(at, start));
    const [whole, figma] = match;
    if (figma) out.push({ kind: 'figma', text: whole });
    else {
      const href = safeHref(whole);
      if (href) out.push({ kind: 'link', text: whole, href });
      else push(whole);
    }
    at = start + whole.length;
  }
  push(text.slice(at));
}

/** Entities in body order, clamped to the text, overlapping ones dropped. */
export function orderedEntities(text: string, entities: readonly (Entity | null | undefined)[] | null | undefined): Entity[] {
  const out: Entity[] = [];
  let end = 0;
  for (const e of [...(entities ?? [])].filter((x): x is Entity => !!x).sort((a, b) => (a.start ?? 0) - (b.start ?? 0))) {
    const s = Math.max(0, Math.min(text.length, e.start ?? 0));
    const f = Math.max(s, Math.min(text.length, e.end ?? s));
    if (s < end || f === s) continue;
    out.push({ ...e, start: s, end: f });
    end = f;
  }
  return out;
}

const linked = new BoundedMap<string, BodySegment[]>(PARSE_MEMORY);

/**
 * The link rendering of a plain-text body as segments: Figma addresses, openable links, highlighted mention spans
 * and text. Rendering them as elements keeps any markup in the body plain text.
 */
export function bodySegments(text: string, entities?: readonly (Entity | null | undefined)[] | null): BodySegment[] {
  const spans = orderedEntities(text, entities);
  const key = spans.length ? `${text}\u0000${spans.map((e) => `${e.start}-${e.end}`).join(',')}` : text;
  const known = linked.get(key);
  if (known) return known;
  const out: BodySegment[] = [];
  let at = 0;
  for (const e of spans) {
    linkSegments(text.slice(at, e.start!), out);
    out.push({ kind: 'mention', text: text.slice(e.start!, e.end!) });
    at = e.end!;
  }
  linkSegments(text.slice(at), out);
  linked.set(key, out);
  return out;
}

const TIME = new Intl.DateTimeFormat('en-GB', { hour: '2-digit', minute: '2-digit', hour12: false });

/** Hours and minutes, 24-hour clock, in the user's time zone. */
export function formatTime(date: string | number | Date | null | undefined): string {
  if (date === null || date === undefined || date === '') return '';
  const d = date instanceof Date ? date : new Date(date);
  return Number.isNaN(d.getTime()) ? '' : TIME.format(d);
}

/** Numbers for consecutive numbered items of one level; any other block restarts the count. */
export function listNumbers(blocks: readonly BodyBlock[]): (number | undefined)[] {
  let n = 0;
  return blocks.map((b) => {
    if (b.type !== 'numberedListItem') {
      n = 0;
      return undefined;
    }
    n += 1;
    return n;
  });
}
