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
