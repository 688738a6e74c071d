import { describe, expect, it } from 'vitest';
import { splitTitle, TITLE_MAX_LENGTH } from './title-split';

const words = (n: number, at: number) => `${'a'.repeat(at)} ${'b'.repeat(n - at - 1)}`;

describe('title split', () => {
  it.each<[string, string | null, string, string]>([
    ['empty text', '   ', '', ''],
    ['nothing at all', null, '', ''],
    ['one short line', '  Fix the login  ', 'Fix the login', ''],
    ['a first line and the rest', 'Fix the login\n\n  It fails on Safari.  \nSince Monday.', 'Fix the login', 'It fails on Safari.  \nSince Monday.'],
    ['exactly the longest name', 'x'.repeat(TITLE_MAX_LENGTH), 'x'.repeat(TITLE_MAX_LENGTH), ''],
    // 100 characters whose last blank among the first 80 sits at position 70.
    ['a long line cut at its last blank', words(100, 70), 'a'.repeat(70), 'b'.repeat(29)],
    ['a long line whose only blank is too early', words(100, 30), `${'a'.repeat(30)} ${'b'.repeat(49)}`, 'b'.repeat(20)],
    ['a long line without blanks, then more lines', `${'c'.repeat(90)}\nsecond\n\nthird`, 'c'.repeat(80), `${'c'.repeat(10)}\n\nsecond\n\nthird`],
    ['a blank exactly at half the length is too early', words(100, 40), `${'a'.repeat(40)} ${'b'.repeat(39)}`, 'b'.repeat(20)],
  ])('%s', (_name, text, name, description) => {
    expect(splitTitle(text)).toEqual({ name, description });
  });
});
