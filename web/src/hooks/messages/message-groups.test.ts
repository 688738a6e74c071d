import { describe, expect, it } from 'vitest';
import { formatDay, needsSeparator, startsGroup } from './message-groups';
import { sendAnimationDelay, sendKey } from './send-animation';

const at = (d: number, h: number) => new Date(2026, 11, d, h, 0).toISOString();
const row = (author: string, createdAt: string, type = 'text') => ({ author: { id: author }, createdAt, type });

describe('day separators and groups', () => {
  it.each<[string, ReturnType<typeof row>, ReturnType<typeof row> | undefined, boolean, boolean]>([
    ['the first row', row('a', at(14, 9)), undefined, true, true],
    ['the same author on the same day', row('a', at(14, 10)), row('a', at(14, 9)), false, false],
    ['another author', row('b', at(14, 10)), row('a', at(14, 9)), false, true],
    ['the same author on a new day', row('a', at(15, 0)), row('a', at(14, 23)), true, true],
    ['the same author after an activity row', row('a', at(14, 10)), row('a', at(14, 9), 'Activity'), false, true],
  ])('%s', (_name, r, prev, separator, group) => {
    expect(needsSeparator(r, prev)).toBe(separator);
    expect(startsGroup(r, prev)).toBe(group);
  });

  it('writes the day as day/month/year', () => {
    expect(formatDay(row('a', at(4, 9)))).toBe('04/12/2026');
  });
});

describe('send animation', () => {
  it('starts for a new own row, resumes for its confirmed twin, and not again after it ended', () => {
    const now = Date.parse('2026-12-14T10:00:00.000Z');
    const created = new Date(now).toISOString();
    const key = sendKey('c1', 'me', 'hello');
    expect(sendAnimationDelay(key, created, now)).toBe(0);
    expect(sendAnimationDelay(key, created, now + 100)).toBe(-100);
    expect(sendAnimationDelay(key, created, now + 300)).toBeNull();
  });

  it('does not animate a row older than five seconds', () => {
    const now = Date.parse('2026-12-14T10:00:00.000Z');
    expect(sendAnimationDelay(sendKey('c1', 'me', 'old'), new Date(now - 6000).toISOString(), now)).toBeNull();
  });
});
