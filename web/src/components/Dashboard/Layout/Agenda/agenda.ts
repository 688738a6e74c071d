import type { EventType, Task, User } from '../../../../js/types';
import { buildAssigneeColumns, createAssigneeKey } from '../../../../hooks/tasks/board-rules';
import { findHighestPosition, type PositionKey } from '../../../../utils/helpers/find-highest-position';
import { buildDueDateColumns, getTaskDueDateCategory } from '../../../../utils/helpers/task-due-date';
import { checkEventDay } from '../../../../js/utils';
import { replyOf } from '../../../../hooks/events/event-people';
import { joinAddress } from '../../../../hooks/events/event-links';
import { TASKS_CALENDAR } from '../../../../hooks/events/calendar-colors';
import { isMeeting } from '../../../../hooks/events/event-lists';

// The calendar drawer's rules, as plain functions of its items, the user and the clock.

/** A row of the drawer: an event or an occurrence, a task deadline, or an external calendar's item. */
export type AgendaItem = Partial<EventType> & {
  start?: Date | string | null;
  end?: Date | string | null;
  location?: string | null;
  calendar?: string | null;
  project?: { id?: string | null } | null;
};

export type ItemKind = 'tasks' | 'meeting' | 'event' | 'external';

export function itemKind(item: AgendaItem): ItemKind {
  if (item.calendar === TASKS_CALENDAR) return 'tasks';
  // Items without a type come from external calendars.
  if (!item.type) return 'external';
  return isMeeting(item) ? 'meeting' : 'event';
}

const startOf = (item: AgendaItem) => new Date((item.start ?? item.startDate) as string);
const endOf = (item: AgendaItem) => new Date((item.end ?? item.endDate ?? item.start ?? item.startDate) as string);

/** From the first day of the date's month at 00:00 to its last at 23:59:59.999, local time. */
export function monthWindow(date: Date): { startDate: Date; endDate: Date } {
  return {
    startDate: new Date(date.getFullYear(), date.getMonth(), 1),
    endDate: new Date(date.getFullYear(), date.getMonth() + 1, 0, 23, 59, 59, 999),
  };
}

/** The items that start on the day, earliest first. */
export function dayItems<T extends AgendaItem>(items: readonly T[], day: Date): T[] {
  return items
    .filter((item) => checkEventDay(item, day.getFullYear(), day.getMonth(), day.getDate()))
    .sort((a, b) => startOf(a).getTime() - startOf(b).getTime());
}

/** An external item that ends on another day of the month than it starts is shown as lasting all day. */
export const isAllDay = (item: AgendaItem) => itemKind(item) === 'external' && endOf(item).getDate() !== startOf(item).getDate();

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

/** Over: not a deadline, not starting today, and ended before now. */
export function isPastItem(item: AgendaItem, now: number): boolean {
  if (itemKind(item) === 'tasks') return false;
  return !sameDay(startOf(item), new Date(now)) && endOf(item).getTime() < now;
}

export type PersonStatus = 'accepted' | 'invited' | 'rejected';

/** The people on an event, each once: the author and those who accepted, then the invited, then who declined. */
export function eventPeople(item: AgendaItem): { user: User; status: PersonStatus }[] {
  const seen = new Set<string>();
  const out: { user: User; status: PersonStatus }[] = [];
  const add = (list: readonly (User | null | undefined)[] | null | undefined, status: PersonStatus) => {
    for (const user of list ?? []) {
      if (!user?.id || seen.has(user.id)) continue;
      seen.add(user.id);
      out.push({ user, status });
    }
  };
  add(item.author ? [item.author] : [], 'accepted');
  add(item.usersAccepted, 'accepted');
  add(item.usersInvited, 'invited');
  add(item.usersRejected, 'rejected');
  return out;
}

export type RowActions = {
  /** Accept, and Reject unless the user has declined. */
  answer: { reject: boolean } | null;
  /** The user's earlier answer, to change. */
  replied: 'yes' | 'no' | null;
  join: { room: string } | { address: string } | null;
};

/** What a row offers the user: answers, a changed answer, and joining. */
export function rowActions(item: AgendaItem, userId: string | undefined, now: number): RowActions {
  const none: RowActions = { answer: null, replied: null, join: null };
  const kind = itemKind(item);
  if (isPastItem(item, now) || kind === 'tasks') return none;
  const reply = kind === 'external' ? null : replyOf(item as EventType, userId);
  const declined = !!userId && (item.usersRejected ?? []).some((u) => u?.id === userId);
  const invited = reply === 'invited';
  const room = kind === 'meeting' && (reply === 'author' || reply === 'accepted') ? item.meet?.id : undefined;
  const address = joinAddress(item.location);
  return {
    answer: invited ? { reject: !declined } : null,
    replied: reply === 'accepted' ? 'yes' : reply === 'rejected' ? 'no' : null,
    join: room ? { room } : address ? { address } : null,
  };
}

/**
 * Positions of a quick task: one above the highest of the first column of each board grouping (the first state,
 * the first due-date group, the first set of assignees), among the space's tasks the client holds.
 */
export function quickTaskPositions(tasks: readonly Task[], firstState: string | undefined, now = Date.now()) {
  const firstDue = buildDueDateColumns(false, now)[0]?.value;
  const firstAssignees = buildAssigneeColumns(tasks)[0]?.id;
  const next = (list: readonly Task[], key: PositionKey) => findHighestPosition(list, key) + 1;
  return {
    positionSection: next(tasks.filter((t) => !!firstState && t.stateProject?.id === firstState), 'positionSection'),
    positionDuedate: next(tasks.filter((t) => getTaskDueDateCategory(t, now) === firstDue), 'positionDuedate'),
    positionAsignee: next(tasks.filter((t) => createAssigneeKey(t.users) === firstAssignees), 'positionAsignee'),
  };
}
