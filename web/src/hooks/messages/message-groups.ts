import type { Message } from '../../js/types';
import { ACTIVITY_MESSAGE_TYPES } from '../../utils/constants';

type Row = Pick<Message, 'createdAt' | 'type'> & { author?: { id?: string } | null };

const DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: '2-digit', year: 'numeric' });

const dateOf = (m: Row | undefined) => {
  const d = m?.createdAt ? new Date(m.createdAt) : undefined;
  return d && !Number.isNaN(d.getTime()) ? d : undefined;
};

// A row's local calendar day, worked out once per row object: a long history is grouped again on every render.
const days = new WeakMap<object, number>();
function dayOf(m: Row): number {
  let day = days.get(m);
  if (day === undefined) {
    const d = dateOf(m);
    day = d ? d.getFullYear() * 10_000 + d.getMonth() * 100 + d.getDate() : NaN;
    days.set(m, day);
  }
  return day;
}

/** Whether two rows fall on one local calendar day. */
export function sameDay(a: Row | undefined, b: Row | undefined): boolean {
  const x = a ? dayOf(a) : NaN;
  const y = b ? dayOf(b) : NaN;
  if (Number.isNaN(x) || Number.isNaN(y)) return Number.isNaN(x) && Number.isNaN(y);
  return x === y;
}

/** The separator's date, day/month/year. */
export function formatDay(m: Row): string {
  const d = dateOf(m);
  return d ? DAY.format(d) : '';
}

/** A day separator goes before the first row and before each row of a new day. */
export const needsSeparator = (row: Row, prev: Row | undefined) => !prev || !sameDay(row, prev);

/** A row starts a group (avatar and name) after a new day, another author or an activity row. */
export function startsGroup(row: Row, prev: Row | undefined): boolean {
  return !prev || !sameDay(row, prev) || row.author?.id !== prev.author?.id || ACTIVITY_MESSAGE_TYPES.has(prev.type ?? '');
}

/** A row's height until it is measured: a group's first row carries the avatar and the name, a file its box. */
export function estimateRowHeight(row: Row & { file?: unknown }, prev: Row | undefined): number {
  let h = startsGroup(row, prev) ? 62 : 26;
  if (needsSeparator(row, prev)) h += 32;
  if (row.file) h += 220;
  return h;
}
