import type { Calendar } from '../../js/types';

/** The colour of each kind of calendar item, in the drawer's rows and the month calendar's dots alike. */
export const CALENDAR_ITEM_COLORS = {
  tasks: 'rgb(15, 200, 239)',
  meeting: '#fd3f67',
  event: '#ffb400',
  /** An external calendar's item whose calendar has no colour. */
  external: '#999',
} as const;

/** The calendar name of task-deadline items. */
export const TASKS_CALENDAR = 'tasks';

export interface CalendarItemLike {
  type?: string | null;
  calendar?: string | null;
}

/** Task deadlines, then meetings and events (items without a calendar), else the external calendar's own colour. */
export function calendarItemColor(item: CalendarItemLike, calendars: readonly Calendar[] = []): string {
  if (item.calendar === TASKS_CALENDAR) return CALENDAR_ITEM_COLORS.tasks;
  if (!item.calendar) return item.type?.toLowerCase() === 'meeting' ? CALENDAR_ITEM_COLORS.meeting : CALENDAR_ITEM_COLORS.event;
  return calendars.find((c) => c.id === item.calendar)?.backgroundColor || CALENDAR_ITEM_COLORS.external;
}

/** A colour at the alpha 0x18, the tint the calendar's icons and legends sit on. */
export function tint(color: string, alpha = 0x18): string {
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(color);
  if (short) return `#${short.slice(1).map((c) => c + c).join('')}${alpha.toString(16).padStart(2, '0')}`;
  if (/^#[0-9a-f]{6}$/i.test(color)) return `${color}${alpha.toString(16).padStart(2, '0')}`;
  const rgb = /^rgb\((\d+),\s*(\d+),\s*(\d+)\)$/i.exec(color);
  if (rgb) return `rgba(${rgb[1]}, ${rgb[2]}, ${rgb[3]}, ${+(alpha / 255).toFixed(3)})`;
  return color;
}
