import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  checkEvent,
  checkEventDay,
  colorsIcon,
  deadlineColor,
  durationDiff,
  formatBytes,
  formatStorageSize,
  getStateSetting,
  isEqual,
  isLaterWeek,
  isLocalhost,
  isNextWeek,
  isOverdue,
  isToday,
  ObjectId,
  sha256,
  sortmessages,
  toBase64,
  yieldToMain,
  taskDeadline,
  timeDiff,
  typeFile,
  validateEmail,
} from './utils';
import { getTagColor, rcolor, rcolorTags, TAG_COLORS } from '../utils/constants';

// Echoes the default text, as the tables do for English.
const t = (_key: string, defaultValue?: string) => defaultValue ?? _key;

describe('relative and calendar dates', () => {
  const NOW = new Date(2025, 2, 15, 12, 0, 0); // 15 Mar 2025, 12:00 local

  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
  });
  afterEach(() => vi.useRealTimers());

  const ago = (ms: number) => new Date(NOW.getTime() - ms);
  const S = 1000;
  const M = 60 * S;
  const H = 60 * M;
  const D = 24 * H;

  it.each([
    [5 * S, 'just now'],
    [30 * S, 'less than 1 min ago'],
    [60 * S, '1 min ago'],
    [90 * S, '2 mins ago'],
    [45 * M, '45 mins ago'],
    [1 * H, '1 hour ago'],
    [5 * H, '5 hours ago'],
    [1 * D, '1 day ago'],
    [29 * D, '29 days ago'],
    [30 * D, '1 month ago'],
    [200 * D, '7 months ago'],
    [365 * D, '1 year ago'],
    [800 * D, '2 years ago'],
  ])('timeDiff %i ms ago reads %s', (ms, text) => {
    expect(timeDiff(ago(ms), t)).toBe(text);
  });

  it('timeDiff looks up the plural key for counts other than one', () => {
    const keys: string[] = [];
    timeDiff(ago(3 * H), (key, def) => (keys.push(key), def ?? key));
    timeDiff(ago(1 * H), (key, def) => (keys.push(key), def ?? key));
    expect(keys).toEqual(['time.hago_plural', 'time.hago']);
  });

  it.each([
    ['09:00', '09:45', '45 mins'],
    ['09:00', '10:30', '1 hours'],
    ['09:00', '11:59', '2 hours'],
    ['09:00', '09:00', '0 mins'],
  ])('durationDiff %s to %s is %s', (from, to, text) => {
    const at = (hm: string) => new Date(`2025-03-15T${hm}:00`);
    expect(durationDiff(at(from), at(to))).toBe(text);
  });

  it('durationDiff of a day or more is All day', () => {
    expect(durationDiff(new Date(2025, 2, 15, 9), new Date(2025, 2, 16, 9))).toBe('All day');
    expect(durationDiff(new Date(2025, 2, 15, 9), new Date(2025, 2, 16, 10))).toBe('All day');
  });

  it('classifies due dates around today', () => {
    expect(isToday(new Date(2025, 2, 15, 0, 1))).toBe(true);
    expect(isToday(new Date(2025, 2, 14, 23, 59))).toBe(false);
    expect(isOverdue(new Date(2025, 2, 14, 23, 59))).toBe(true);
    expect(isOverdue(new Date(2025, 2, 15, 0, 0))).toBe(false);
    expect(isNextWeek(new Date(2025, 2, 15, 13))).toBe(true);
    expect(isNextWeek(new Date(2025, 2, 15, 11))).toBe(false);
    expect(isNextWeek(new Date(2025, 2, 22, 0, 0))).toBe(true);
    expect(isLaterWeek(new Date(2025, 2, 22, 0, 1))).toBe(true);
    expect(isLaterWeek(new Date(2025, 2, 21))).toBe(false);
  });

  it('formats deadlines and their colours', () => {
    expect(taskDeadline(new Date(2025, 2, 15, 18))).toBe('Today');
    expect(taskDeadline(new Date(2025, 2, 5))).toBe('5 Mar');
    expect(deadlineColor(undefined)).toBe('text-tertiaryText');
    expect(deadlineColor(new Date(2025, 2, 15, 18))).toBe('text-green');
    expect(deadlineColor(new Date(2025, 2, 10))).toBe('text-red');
    expect(deadlineColor(new Date(2025, 2, 20))).toBe('text-tertiaryText');
  });
});

describe('checkEvent and checkEventDay', () => {
  const newYear = { start: new Date(2024, 11, 30, 10), end: new Date(2025, 0, 2, 12) };
  const monthEnd = { startDate: '2025-01-31T09:00:00', endDate: '2025-02-02T09:00:00' };

  it.each([
    ['December 2024', 2024, 11, true],
    ['January 2025', 2025, 0, true],
    ['November 2024', 2024, 10, false],
    ['February 2025', 2025, 1, false],
  ])('an event across the new year belongs to %s: %s', (_name, year, month, expected) => {
    expect(checkEvent(newYear, year, month)).toBe(expected);
  });

  it('keeps an event across a month end in both months, and a long event in the months between', () => {
    expect(checkEvent(monthEnd, 2025, 0)).toBe(true);
    expect(checkEvent(monthEnd, 2025, 1)).toBe(true);
    const long = { start: new Date(2024, 10, 20), end: new Date(2025, 1, 3) };
    expect(checkEvent(long, 2024, 11)).toBe(true);
    expect(checkEvent(long, 2025, 2)).toBe(false);
  });

  it('shows an event on its start day even when it ends in the next month or year', () => {
    expect(checkEventDay(newYear, 2024, 11, 30)).toBe(true);
    expect(checkEventDay(monthEnd, 2025, 0, 31)).toBe(true);
    expect(checkEventDay(monthEnd, 2025, 1, 1)).toBe(false);
    expect(checkEventDay({ start: new Date(2025, 4, 7, 9) }, 2025, 4, 7)).toBe(true);
    expect(checkEventDay({ start: new Date(2025, 4, 7, 9) }, 2025, 4, 8)).toBe(false);
  });

  it('an event without a start matches nothing', () => {
    expect(checkEvent({}, 2025, 0)).toBe(false);
    expect(checkEventDay({ end: new Date() }, 2025, 0, 1)).toBe(false);
  });
});

describe('sizes and file kinds', () => {
  it.each([
    [0, undefined, '0 Bytes'],
    [500, undefined, '500 Bytes'],
    [1024, undefined, '1 KB'],
    [1536, undefined, '1.5 KB'],
    [1048576, undefined, '1 MB'],
    [1234567, undefined, '1.18 MB'],
    [1234567, 0, '1 MB'],
    [1234567, -3, '1 MB'],
    [5 * 1024 ** 4, undefined, '5 TB'],
    [1024 ** 8, undefined, '1 YB'],
  ])('formatBytes(%d, %s) is %s', (bytes, decimals, text) => {
    expect(formatBytes(bytes, decimals)).toBe(text);
  });

  it.each([
    [undefined, '0 B'],
    [null, '0 B'],
    [0, '0 B'],
    [100, '100 B'],
    [1536, '1.5 KB'],
    [3 * 1024 ** 3, '3 GB'],
    [2 * 1024 ** 5, '2048 TB'],
  ])('formatStorageSize(%s) is %s', (bytes, text) => {
    expect(formatStorageSize(bytes)).toBe(text);
  });

  it.each([
    ['image/png', 'image'],
    ['video/mp4', 'video'],
    ['application/pdf', 'Pdf'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'Word'],
    ['text/html', 'Html'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'Xls'],
    ['application/zip', 'unknown'],
    [undefined, 'unknown'],
  ])('typeFile(%s) is %s', (mime, kind) => {
    expect(typeFile(mime)).toBe(kind);
  });
});

describe('identity, text and comparison', () => {
  it('ObjectId is 24 hex digits starting with the time in seconds', () => {
    const id = ObjectId();
    expect(id).toMatch(/^[0-9a-f]{24}$/);
    const seconds = parseInt(id.slice(0, 8), 16);
    expect(Math.abs(seconds - Date.now() / 1000)).toBeLessThan(5);
    expect(ObjectId()).not.toBe(id);
  });

  it('sha256 gives the hex digest of the UTF-8 text', async () => {
    expect(await sha256('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
    expect(await sha256('é')).toHaveLength(64);
  });

  it.each([
    ['ana@example.com', true],
    ['Ana.Maria@Sub.Example.co', true],
    ['"odd name"@example.com', true],
    ['ana@[192.168.0.1]', true],
    ['ana@example', false],
    ['ana example@example.com', false],
    ['ana..b@example.com', false],
    ['@example.com', false],
  ])('validateEmail(%s) is %s', (text, valid) => {
    expect(validateEmail(text)).toBe(valid);
  });

  it('isEqual compares objects deeply', () => {
    expect(isEqual({ a: 1, b: { c: [1, 2] } }, { b: { c: [1, 2] }, a: 1 })).toBe(true);
    expect(isEqual({ a: 1 }, { a: 1, b: undefined })).toBe(false);
    expect(isEqual({ a: { b: 1 } }, { a: { b: 2 } })).toBe(false);
    expect(isEqual(null, {})).toBe(false);
    expect(isEqual(NaN, NaN)).toBe(false);
    expect(isEqual('x', 'x')).toBe(true);
  });

  it('sortmessages puts newer messages first', () => {
    const list = [{ createdAt: '2025-01-01' }, { createdAt: '2025-03-01' }, { createdAt: '2025-02-01' }];
    expect(list.sort(sortmessages).map((m) => m.createdAt)).toEqual(['2025-03-01', '2025-02-01', '2025-01-01']);
  });

  it.each([
    [124, '#ff3d67'],
    [100, '#9aafb4'],
    [111, '#47a1ed'],
    [107, '#9aafb4'],
    [1, '#fb8c72'],
    [12, '#1b79df'],
    [0, '#d5e1e4'],
    [50, '#d5e1e4'],
  ])('colorsIcon(%i) is %s', (icon, color) => {
    expect(colorsIcon(icon)).toBe(color);
  });
});

describe('settings, origin and colours', () => {
  it('getStateSetting defaults most settings on and four off', () => {
    expect(getStateSetting([], 'darkmode')).toEqual({ name: 'darkmode', active: false });
    expect(getStateSetting(undefined, 'task-updates').active).toBe(false);
    expect(getStateSetting([], 'email').active).toBe(true);
    const stored = { name: 'darkmode', active: true, id: 's1' };
    expect(getStateSetting([stored, { name: 'darkmode', active: false }], 'darkmode')).toBe(stored);
  });

  it.each([
    ['tauri://localhost', true],
    ['http://localhost:3000', true],
    ['http://127.0.0.1:8080', true],
    ['http://192.168.1.4', true],
    ['https://team.example.com', false],
    ['https://beta.example.com', true],
  ])('isLocalhost(%s) is %s', (origin, expected) => {
    expect(isLocalhost({ origin }, ['beta.'])).toBe(expected);
  });

  it('pairs each pastel tag colour with its text colour', () => {
    expect(getTagColor('#E6E6E6')).toBe('#5DDF32');
    expect(getTagColor('#EEEBFF')).toBe('#3251DF');
    expect(getTagColor('#123456')).toBe('#09323Ade');
    expect(TAG_COLORS).toContain(rcolorTags());
    expect(rcolor()).toMatch(/^#[0-9A-F]{6}$/);
  });
});

describe('browser helpers', () => {
  it('toBase64 reads a file as a data URL', async () => {
    expect(await toBase64(new Blob(['hi'], { type: 'text/plain' }))).toBe('data:text/plain;base64,aGk=');
  });

  it('yieldToMain lets queued work run first', async () => {
    const order: string[] = [];
    setTimeout(() => order.push('timer'), 0);
    await yieldToMain();
    order.push('after');
    expect(order).toEqual(['timer', 'after']);
  });
});
