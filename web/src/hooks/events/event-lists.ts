import { recurrenceKind, setRecurringEvents } from '../../components/Dashboard/Layout/Agenda/set-recurring-events';
import { durationDiff } from '../../js/utils';
import type { EventType, User } from '../../js/types';

// The events reader's lists, as plain functions of the cached events and the clock.

/** A meeting with the texts and states its rows show. */
export type EnrichedMeeting = EventType & {
  /** Start time, 24-hour "HH:MM". */
  _startTime: string;
  _duration: string;
  /** "today", "yesterday", or the day and short month in the user's locale. */
  _dateDisplay: string;
  _isPast: boolean;
  _isNow: boolean;
  /** "in N min" for a meeting that starts within the hour, else null. */
  _timeHint: string | null;
};

export interface PeopleResolvers {
  resolveUser: (ref: Partial<User> | null | undefined) => User | undefined;
  resolveUsers: (refs: unknown) => User[];
}

/** The author and the three lists of people as full member records where the directory knows them. */
export function resolveEventPeople<T extends EventType>(event: T, { resolveUser, resolveUsers }: PeopleResolvers): T {
  return {
    ...event,
    author: event.author ? (resolveUser(event.author) ?? event.author) : event.author,
    usersInvited: event.usersInvited ? resolveUsers(event.usersInvited) : event.usersInvited,
    usersAccepted: event.usersAccepted ? resolveUsers(event.usersAccepted) : event.usersAccepted,
    usersRejected: event.usersRejected ? resolveUsers(event.usersRejected) : event.usersRejected,
  };
}

const names = (list: readonly ({ id?: string } | null)[] | null | undefined, userId: string) => !!list?.some((u) => u?.id === userId);

/** The events the user wrote or is named in (invited, accepted or declined). */
export function keptEvents<T extends EventType>(events: readonly T[], userId: string | null | undefined): T[] {
  if (!userId) return [];
  return events.filter(
    (e) => e.author?.id === userId || names(e.usersInvited, userId) || names(e.usersAccepted, userId) || names(e.usersRejected, userId),
  );
}

const time = (value: unknown): number => (value == null || value === '' ? NaN : new Date(value as string).getTime());

/** The events that overlap the window: end at or after its start, start at or before its end. */
export function inWindow<T extends EventType>(events: readonly T[], start?: Date | null, end?: Date | null): T[] {
  return events.filter((e) => (!start || time(e.endDate) >= start.getTime()) && (!end || time(e.startDate) <= end.getTime()));
}

/** The occurrences of a window, series expanded from the window's start. */
export function windowEvents<T extends EventType>(events: readonly T[], start?: Date | null, end?: Date | null): T[] {
  const expanded = setRecurringEvents(events, { from: start, to: end });
  return start || end ? inWindow(expanded, start, end) : expanded;
}

const isClone = (e: EventType) => e.day != null || e.week != null || e.month != null;

/**
 * Each event once: one-off events as they are, and for each series its first occurrence (the series itself
 * included) that has not ended before `now`; a series that has none left is left out.
 */
export function nextOccurrences<T extends EventType>(events: readonly T[], now: number): T[] {
  const passed: T[] = [];
  const next = new Map<string, T>();
  // The first occurrence that has not ended is the earliest of those that have not.
  for (const e of setRecurringEvents(events, { from: new Date(now), count: 1 })) {
    if (!isClone(e) && !recurrenceKind(e.recurring)) {
      passed.push(e);
      continue;
    }
    if (time(e.endDate) < now) continue;
    const kept = next.get(e.id);
    if (!kept || time(e.startDate) < time(kept.startDate)) next.set(e.id, e);
  }
  return [...passed, ...next.values()];
}

export const isMeeting = (e: Pick<EventType, 'type'>) => e.type?.toLowerCase() === 'meeting';

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

export interface EnrichOptions {
  /** The user's language, for the short month name. */
  language: string;
  /** The "in N min" text. */
  startsIn: (diffMin: number) => string;
}

export function enrichMeeting<T extends EventType>(event: T, now: number, { language, startsIn }: EnrichOptions): T & EnrichedMeeting {
  const start = new Date(time(event.startDate));
  const end = new Date(time(event.endDate));
  const isPast = end.getTime() < now;
  const isNow = start.getTime() <= now && now <= end.getTime();
  const today = new Date(now);
  const dateDisplay = sameDay(start, today)
    ? 'today'
    : // The calendar day before, not 24 hours back: a day of a summer-time change is 23 or 25 hours long.
      sameDay(start, new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1))
      ? 'yesterday'
      : `${start.getDate()} ${new Intl.DateTimeFormat(language, { month: 'short' }).format(start)}`;
  const diffMin = Math.round((start.getTime() - now) / 60_000);
  return {
    ...event,
    _startTime: start.toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit', hour12: false }),
    _duration: durationDiff(start, end),
    _dateDisplay: dateDisplay,
    _isPast: isPast,
    _isNow: isNow,
    _timeHint: !isPast && !isNow && diffMin >= 1 && diffMin <= 60 ? startsIn(diffMin) : null,
  };
}

/** The meetings of the next-occurrence list: upcoming and running by start, then past ones latest first. */
export function splitMeetings<T extends EventType>(next: readonly T[], now: number, options: EnrichOptions) {
  const meetings = next.filter(isMeeting);
  const ended = (e: T) => time(e.endDate) < now;
  const upcoming = meetings.filter((e) => !ended(e)).sort((a, b) => time(a.startDate) - time(b.startDate));
  const past = meetings.filter(ended).sort((a, b) => time(b.startDate) - time(a.startDate));
  const allMeetings = [...upcoming, ...past].map((e) => enrichMeeting(e, now, options));
  return { allMeetings, meetings: allMeetings.filter((m) => !m._isPast), pastMeetings: allMeetings.filter((m) => m._isPast) };
}
