import { describe, expect, it } from 'vitest';
import { formatUserNames } from './format-user-names';

const people = (...names: string[]) => names.map((firstname) => ({ firstname }));

describe('formatUserNames', () => {
  it.each([
    [[], ''],
    [['Ann'], 'Ann'],
    [['Ann', 'Bo'], 'Ann and Bo'],
    [['Ann', 'Bo', 'Cy'], 'Ann, Bo, and Cy'],
    [['Ann', 'Bo', 'Cy', 'Di'], 'Ann, Bo, Cy, and Di'],
  ])('%j gives "%s"', (names, text) => {
    expect(formatUserNames(people(...names))).toBe(text);
  });

  it('takes a missing first name as empty', () => {
    expect(formatUserNames([{ firstname: null }, { firstname: 'Bo' }] as never)).toBe(' and Bo');
  });
});
