import { describe, expect, it } from 'vitest';
import { byDueDate, calendarItemEvent, eventsInWindow, greetingKey, groupByDay, recentItems, relativeDate, reportPreview, upcomingWindow } from './home-rules';

const local = (d: number, h = 0, m = 0) => new Date(2025, 5, d, h, m);

describe('home rules', () => {
  it.each([
    [0, 'home.good_morning'],
    [11, 'home.good_morning'],
    [12, 'home.good_afternoon'],
    [17, 'home.good_afternoon'],
    [18, 'home.good_evening'],
    [23, 'home.good_evening'],
  ])('at %i h the greeting is %s', (hour, key) => expect(greetingKey(hour)[0]).toBe(key));

  it('orders tasks by due date, those without one last', () => {
    const tasks = [{ id: 'none', deadline: null }, { id: 'late', deadline: local(20).toISOString() }, { id: 'soon', deadline: local(2).toISOString() }];
    expect(byDueDate(tasks).map((t) => t.id)).toEqual(['soon', 'late', 'none']);
  });

  it('windows from today 00:00 to the end of the 14th day after it', () => {
    expect(upcomingWindow(local(10, 15, 30))).toEqual({ start: local(10), end: new Date(2025, 5, 24, 23, 59, 59, 999) });
  });

  it('names synchronised items without an id by calendar and start, or by position', () => {
    expect(calendarItemEvent({ calendar: 'work', start: '2025-06-10T09:00:00.000Z' }, 4).id).toBe('gcal-work-2025-06-10T09:00:00.000Z');
    expect(calendarItemEvent({ calendar: 'work' }, 4).id).toBe('gcal-work-4');
    expect(calendarItemEvent({ id: 'x', calendar: 'work' } as never, 4).id).toBe('x');
  });

  it('keeps what overlaps the window by start and groups by day: an event running since yesterday shows today', () => {
    const now = local(10, 9);
    const range = upcomingWindow(now);
    const e = (id: string, from: Date, to: Date) => ({ id, startDate: from.toISOString(), endDate: to.toISOString() });
    const events = eventsInWindow(
      [
        e('tomorrow', local(11, 10), local(11, 11)),
        e('overnight', local(9, 23), local(10, 1)),
        e('gone', local(8, 10), local(8, 11)),
        e('later', local(13, 10), local(13, 11)),
        e('today', local(10, 14), local(10, 15)),
        e('beyond', local(25, 10), local(25, 11)),
      ],
      range,
    );
    expect(events.map((x) => x.id)).toEqual(['overnight', 'today', 'tomorrow', 'later']);
    const groups = groupByDay(events, now, 'en-US');
    expect(groups.map((g) => [g.label, g.events.map((x) => x.id)])).toEqual([
      ['today', ['overnight', 'today']],
      ['tomorrow', ['tomorrow']],
      ['Friday', ['later']],
    ]);
  });

  it('merges files and documents newest first, six at most', () => {
    const files = Array.from({ length: 4 }, (_, i) => ({ id: `f${i}`, name: `f${i}`, type: i ? 'text/plain' : 'image/png', url: `u${i}`, createdAt: local(1 + i * 2).toISOString() }));
    const docs = Array.from({ length: 4 }, (_, i) => ({ id: `d${i}`, title: `d${i}`, emoji: '📄', createdAt: local(1).toISOString(), updatedAt: i === 3 ? null : local(2 + i * 2).toISOString(), folder: i === 0 ? { id: 'fo' } : null, project: { id: 'p' } }));
    const items = recentItems(docs as never, files as never);
    expect(items.map((x) => x.id)).toEqual(['f3', 'd2', 'f2', 'd1', 'f1', 'd0']);
    expect(items.at(-1)).toMatchObject({ kind: 'doc', folderId: 'fo', projectId: 'p', emoji: '📄' });
    expect(recentItems([], files as never).find((x) => x.id === 'f0')).toMatchObject({ image: 'u0' });
  });

  it.each([
    [30_000, 'home.just_now', undefined],
    [59 * 60_000, 'home.minutes_ago', 59],
    [61 * 60_000, 'home.hours_ago', 1],
    [23.9 * 3_600_000, 'home.hours_ago', 23],
    [24 * 3_600_000, 'general.yesterday', undefined],
    [47 * 3_600_000, 'general.yesterday', undefined],
    [50 * 3_600_000, 'home.days_ago', 2],
  ])('%i ms ago reads %s', (ago, key, count) => {
    const [k, , n] = relativeDate(1_000_000_000_000 - ago, 1_000_000_000_000);
    expect([k, n]).toEqual([key, count]);
  });

  it.each([
    ['a code block only', '```\nconst x = 1;\n```', ''],
    ['markup and a link', '## Engineering\n\n- **Done**: the [notes](https://x.test/a_b) are in.\n> quoted ~text~', 'Engineering Done: the notes are in. quoted text'],
    ['nothing', null, ''],
  ])('the preview of %s', (_name, content, preview) => expect(reportPreview(content)).toBe(preview));
});
