import { describe, expect, it } from 'vitest';
import type { Calendar, EventType } from '../../js/types';
import { calendarItemColor } from './calendar-colors';
import { enrichMeeting, keptEvents, nextOccurrences, resolveEventPeople, splitMeetings, windowEvents } from './event-lists';

const ME = 'me';
const MIN = 60_000;
const HOUR = 60 * MIN;
// Tuesday 10 March 2026, 10:00 local time.
const NOW = new Date(2026, 2, 10, 10, 0).getTime();
const options = { language: 'en', startsIn: (n: number) => `in ${n} min` };

let counter = 0;
function ev(startMs: number, lengthMs: number, fields: Partial<EventType> = {}): EventType {
  return {
    __typename: 'Event',
    id: `e${++counter}`,
    title: 'Event',
    type: 'Event',
    recurring: '',
    startDate: new Date(startMs).toISOString(),
    endDate: new Date(startMs + lengthMs).toISOString(),
    author: { id: ME },
    usersInvited: [],
    usersAccepted: [],
    usersRejected: [],
    ...fields,
  };
}
const meeting = (startMs: number, lengthMs: number, fields: Partial<EventType> = {}) => ev(startMs, lengthMs, { type: 'Meeting', ...fields });

describe('kept events', () => {
  it('keeps what the user wrote or is named in, declined included, and nothing without a user', () => {
    const other = { author: { id: 'alex' } };
    const events = [
      ev(NOW, HOUR, { title: 'written' }),
      ev(NOW, HOUR, { ...other, title: 'invited', usersInvited: [{ id: ME }] }),
      ev(NOW, HOUR, { ...other, title: 'accepted', usersAccepted: [{ id: 'sam' }, { id: ME }] }),
      ev(NOW, HOUR, { ...other, title: 'declined', usersRejected: [{ id: ME }] }),
      ev(NOW, HOUR, { ...other, title: 'not named', usersInvited: [{ id: 'sam' }] }),
    ];
    expect(keptEvents(events, ME).map((e) => e.title)).toEqual(['written', 'invited', 'accepted', 'declined']);
    expect(keptEvents(events, undefined)).toEqual([]);
  });

  it('resolves the people to member records and keeps unknown ones as they are', () => {
    const dana = { id: ME, firstname: 'Dana' };
    const resolveUser = (ref: { id?: string | null } | null | undefined) => (ref?.id === ME ? dana : (ref as never));
    const resolveUsers = (refs: unknown) => (refs as { id: string }[]).map(resolveUser);
    const e = resolveEventPeople(ev(NOW, HOUR, { usersAccepted: [{ id: ME }, { id: 'gone' }], usersInvited: null }), { resolveUser, resolveUsers });
    expect(e.author).toBe(dana);
    expect(e.usersAccepted).toEqual([dana, { id: 'gone' }]);
    expect(e.usersInvited).toBeNull();
  });
});

describe('windows and next occurrences', () => {
  const march = [new Date(2026, 2, 1), new Date(2026, 2, 31, 23, 59, 59, 999)] as const;

  it("a month's window keeps an event that began the month before and ends inside it, and drops one that ended before", () => {
    const events = [
      ev(new Date(2026, 1, 27, 9).getTime(), 3 * 24 * HOUR, { title: 'across' }),
      ev(new Date(2026, 1, 27, 9).getTime(), HOUR, { title: 'february' }),
      ev(new Date(2026, 3, 1, 9).getTime(), HOUR, { title: 'april' }),
    ];
    expect(windowEvents(events, ...march).map((e) => e.title)).toEqual(['across']);
  });

  it("a daily series that began long before the month shows on every day of it, today's included", () => {
    const daily = ev(new Date(2025, 5, 1, 9).getTime(), 15 * MIN, { recurring: 'Daily' });
    const got = windowEvents([daily], ...march);
    expect(got).toHaveLength(31);
    expect(got.some((e) => new Date(e.startDate!).getDate() === 10)).toBe(true);
  });

  it('without a window, a series is its own occurrences counted from its start', () => {
    const weekly = ev(NOW, HOUR, { recurring: 'Weekly' });
    expect(windowEvents([weekly])).toHaveLength(24);
  });

  it('gives each series once, by its next occurrence not yet over; one-off events pass, past ones too', () => {
    const yesterday9 = new Date(2026, 2, 9, 9).getTime();
    const events = [
      ev(yesterday9, HOUR, { title: 'past one-off' }),
      ev(new Date(2025, 0, 1, 9, 30).getTime(), HOUR, { title: 'old daily', recurring: 'daily' }),
      ev(NOW + 2 * HOUR, HOUR, { title: 'future weekly', recurring: 'Weekly' }),
      ev(yesterday9, HOUR, { title: 'no repeat', recurring: 'None' }),
    ];
    const next = nextOccurrences(events, NOW);
    expect(next.map((e) => e.title)).toEqual(['past one-off', 'no repeat', 'old daily', 'future weekly']);
    // The old daily series is running now (09:30 to 10:30); the weekly one has not started: its own dates.
    expect(new Date(next[2].startDate!).getTime()).toBe(new Date(2026, 2, 10, 9, 30).getTime());
    expect(next[2].day).toBeGreaterThan(62);
    expect(next[3]).toBe(events[2]);
  });
});

describe('meetings', () => {
  it('shows a recurring meeting once, by its next occurrence that has not ended', () => {
    const series = meeting(new Date(2026, 1, 2, 8).getTime(), 30 * MIN, { recurring: 'Weekdays' });
    const { meetings, pastMeetings, allMeetings } = splitMeetings(nextOccurrences([series], NOW), NOW, options);
    expect(meetings).toHaveLength(1);
    expect(pastMeetings).toEqual([]);
    expect(allMeetings).toEqual(meetings);
    expect(new Date(meetings[0].startDate!).getTime()).toBe(new Date(2026, 2, 11, 8).getTime());
  });

  it('lists upcoming and running meetings by start, then past ones latest first, events left out; any casing is a meeting', () => {
    const list = [
      meeting(NOW + 3 * HOUR, HOUR, { title: 'later' }),
      meeting(NOW - 5 * HOUR, HOUR, { title: 'older past' }),
      ev(NOW + HOUR, HOUR, { title: 'an event' }),
      meeting(NOW - 10 * MIN, HOUR, { title: 'running', type: 'MEETING' }),
      meeting(NOW - 2 * HOUR, HOUR, { title: 'recent past', type: 'meeting' }),
    ];
    const { allMeetings, meetings, pastMeetings } = splitMeetings(list, NOW, options);
    expect(allMeetings.map((m) => m.title)).toEqual(['running', 'later', 'recent past', 'older past']);
    expect(meetings.map((m) => m.title)).toEqual(['running', 'later']);
    expect(pastMeetings.map((m) => m.title)).toEqual(['recent past', 'older past']);
  });

  // [what, start relative to now, length, expected fields]
  const cases: [string, number, number, Record<string, unknown>][] = [
    ['starts in 30 seconds: the hint counts 1 minute', 30_000, HOUR, { _timeHint: 'in 1 min', _isNow: false, _isPast: false }],
    ['starts in 60 minutes', 60 * MIN, HOUR, { _timeHint: 'in 60 min' }],
    ['starts in 61 minutes: no hint', 61 * MIN, HOUR, { _timeHint: null }],
    ['running: no hint', -5 * MIN, HOUR, { _timeHint: null, _isNow: true, _isPast: false }],
    ['ended: past, no hint', -2 * HOUR, HOUR, { _timeHint: null, _isNow: false, _isPast: true }],
    ['26 hours long', HOUR, 26 * HOUR, { _duration: 'All day' }],
    ['90 minutes long', HOUR, 90 * MIN, { _duration: '1 hours' }],
    ['45 minutes long', HOUR, 45 * MIN, { _duration: '45 mins' }],
    ['at 09:05 today', -55 * MIN, 10 * MIN, { _startTime: '09:05', _dateDisplay: 'today' }],
    ['yesterday at 23:30', -(10 * HOUR + 30 * MIN), HOUR, { _startTime: '23:30', _dateDisplay: 'yesterday' }],
    ['on 5 March at 14:00', new Date(2026, 2, 5, 14).getTime() - NOW, HOUR, { _startTime: '14:00', _dateDisplay: '5 Mar' }],
  ];
  it.each(cases)('%s', (_what, offset, length, expected) => {
    expect(enrichMeeting(meeting(NOW + offset, length), NOW, options)).toMatchObject(expected);
  });

  it('calls the calendar day before today yesterday, also after a 23-hour day', () => {
    const zone = process.env.TZ;
    process.env.TZ = 'Europe/Berlin';
    try {
      // Summer time began on 29 March 2026: just after midnight on the 30th, 24 hours back is still the 28th.
      const now = new Date(2026, 2, 30, 0, 30).getTime();
      const at = (d: number, h: number) => enrichMeeting(meeting(new Date(2026, 2, d, h).getTime(), HOUR), now, options)._dateDisplay;
      expect([at(29, 9), at(28, 23)]).toEqual(['yesterday', '28 Mar']);
    } finally {
      process.env.TZ = zone;
    }
  });

  it("writes the date's month in the user's language", () => {
    const m = enrichMeeting(meeting(new Date(2026, 2, 5, 14).getTime(), HOUR), NOW, { ...options, language: 'fr' });
    expect(m._dateDisplay).toBe('5 mars');
  });
});

describe('calendar-item colours', () => {
  const calendars: Calendar[] = [{ id: 'work', backgroundColor: '#123456' }, { id: 'plain' }];
  it.each([
    ['a task deadline', { calendar: 'tasks', type: 'Meeting' }, 'rgb(15, 200, 239)'],
    ['a meeting', { type: 'Meeting' }, '#fd3f67'],
    ['a meeting in another casing', { type: 'meeting' }, '#fd3f67'],
    ['an event', { type: 'Event' }, '#ffb400'],
    ['an external item of a coloured calendar', { calendar: 'work' }, '#123456'],
    ['an external item of a calendar without a colour', { calendar: 'plain' }, '#999'],
    ['an external item of an unknown calendar', { calendar: 'gone' }, '#999'],
  ] as const)('%s', (_what, item, colour) => {
    expect(calendarItemColor(item, calendars)).toBe(colour);
  });
});
