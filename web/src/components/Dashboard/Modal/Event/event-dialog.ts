import type { EventType, User } from '../../../../js/types';
import { idsOf } from '../../../../hooks/events/event-people';
import { withEventGuests, type EventForm, type Guest } from '../../../../hooks/events/use-event-form';
import { initialTime } from '../../../../utils/helpers/date-utils';

// What the event dialog opens with and which actions it offers, as plain functions of its input and the event.

/** What the dialog is opened with: nothing, a day, a type, an event id, or a whole event (maybe an occurrence). */
export type EventDialogInput = (Partial<EventType> & { date?: Date | string | null }) | null | undefined;

const asDate = (value: unknown): Date | null => {
  if (value == null || value === '') return null;
  const date = new Date(value as string);
  return Number.isNaN(date.getTime()) ? null : date;
};

/** The dates the form edits: for an occurrence of a series, the series' own, so that saving keeps its first day. */
export function formDates(input: EventDialogInput): { startDate?: unknown; endDate?: unknown } {
  if (!input) return {};
  if (input.baseStartDate) return { startDate: input.baseStartDate, endDate: input.baseEndDate };
  return { startDate: input.startDate, endDate: input.endDate };
}

/** The form as the dialog opens: from the input alone (the event may still be on its way). */
export function initialForm(input: EventDialogInput, me: User | undefined, now = new Date()): EventForm {
  const dates = formDates(input);
  const date = asDate(dates.startDate) ?? asDate(input?.date) ?? now;
  return {
    title: input?.title ?? '',
    date,
    time: initialTime(dates, now),
    guests: input?.id || !me ? [] : [me],
    type: input?.type || 'Event',
    recurring: input?.recurring ?? '',
    description: input?.description ?? '',
    meeting: input?.meet?.id ?? null,
  };
}

/** The form of a known event: its own values where the input gave none. */
export function knownForm(form: EventForm, input: EventDialogInput, event: EventType): EventForm {
  const hadDates = !!formDates(input).startDate;
  const dates = hadDates ? null : formDates(event);
  return {
    ...form,
    ...(dates ? { date: asDate(dates.startDate) ?? form.date, time: initialTime(dates) } : {}),
    title: input?.title ?? event.title ?? form.title,
    description: input?.description ?? event.description ?? form.description,
    type: input?.type || event.type || form.type,
    recurring: input?.recurring ?? event.recurring ?? form.recurring,
    // Guests the user added while the event was on its way stay.
    guests: withEventGuests(form.guests, event),
    meeting: form.meeting ?? event.meet?.id ?? null,
  };
}

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
const guestKey = (g: Guest) => (typeof g === 'string' ? `mail:${g}` : g.id);

/** Whether the form differs from the event it edits (the date by day, the guests as a set). */
export function formChanged(form: EventForm, saved: EventForm): boolean {
  const guests = (list: readonly Guest[]) => [...new Set(list.map(guestKey))].sort().join();
  return (
    form.title !== saved.title ||
    form.description !== saved.description ||
    form.type !== saved.type ||
    (form.recurring || '') !== (saved.recurring || '') ||
    (form.meeting ?? null) !== (saved.meeting ?? null) ||
    !sameDay(form.date, saved.date) ||
    form.time[0] !== saved.time[0] ||
    form.time[1] !== saved.time[1] ||
    guests(form.guests) !== guests(saved.guests)
  );
}

export type DialogMode = 'new' | 'author' | 'member' | 'invited' | 'declined';

/** Where the user stands on the event: it decides the actions and whether the details can be changed. */
export function dialogMode(event: EventType | undefined, userId: string | undefined): DialogMode {
  if (!event) return 'new';
  if (event.author?.id === userId) return 'author';
  if (userId && idsOf(event.usersAccepted).includes(userId)) return 'member';
  if (userId && idsOf(event.usersInvited).includes(userId)) return 'invited';
  return 'declined';
}

/** The footer's actions: [secondary key or null, whether it is destructive, primary key]. */
export function dialogActions(mode: DialogMode, type: string): { secondary: string | null; destructive: boolean; primary: string } {
  switch (mode) {
    case 'new':
      return { secondary: null, destructive: false, primary: type === 'Meeting' ? 'events.create-meeting' : 'events.create-event' };
    case 'author':
      return { secondary: 'events.delete-event', destructive: true, primary: 'events.save-changes' };
    case 'member':
      return { secondary: 'events.leave-event', destructive: false, primary: 'events.save-changes' };
    case 'invited':
      return { secondary: 'events.decline', destructive: false, primary: 'events.accept' };
    case 'declined':
      return { secondary: 'general.delete', destructive: true, primary: 'events.rejoin' };
  }
}

/** Today, and past (not today and ended before now), for an event's dates. */
export function eventTiming(event: Pick<EventType, 'startDate' | 'endDate'> | undefined, now = new Date()) {
  const start = asDate(event?.startDate);
  const end = asDate(event?.endDate);
  const today = !!start && sameDay(start, now);
  return { today, past: !today && !!end && end.getTime() < now.getTime() };
}
