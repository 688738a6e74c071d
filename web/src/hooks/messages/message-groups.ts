import type { Message } from '../../js/types';
import { ACTIVITY_MESSAGE_TYPES } from '../../utils/constants';

type Row = Pick<Message, 'createdAt' | 'type'> & { author?: { id?: string } | null };

const DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: '2-digit', year: 'numeric' });

const dateOf = (m: Row | undefined) => {
  const d = m?.createdAt ? new Date(m.createdAt) : undefined;
  return d && !Number.isNaN(d.getTime()) ? d : undefined;
};

/** Whether two rows fall on one local calendar day. */
export function sameDay(a: Row | undefined, b: Row | undefined): boolean {
  const x = dateOf(a);
  const y = dateOf(b);
  if (!x || !y) return !x && !y;
  return x.getFullYear() === y.getFullYear() && x.getMonth() === y.getMonth() && x.getDate() === y.getDate();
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
