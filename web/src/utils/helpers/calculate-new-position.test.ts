import { describe, expect, it } from 'vitest';
import { calculateNewPosition } from './calculate-new-position';

const at = (...positions: (number | null)[]) => positions.map((position, i) => ({ id: String(i), position }));

describe('calculateNewPosition', () => {
  it.each([
    ['the third to the top', at(1, 2, 3), 2, 0, -99],
    ['the first to the end', at(1, 2, 3), 0, 2, 103],
    ['the first between the second and the third', at(10, 20, 30), 0, 1, 25],
    ['the last between the first and the second', at(10, 20, 30), 2, 1, 15],
    ['a single one', at(5), 0, 0, 100],
    ['two, the second to the top', at(100, 200), 1, 0, 0],
    ['among the unplaced ones, after the last placed one', at(10, 20, 0, null), 0, 2, 120],
    ['to the top of unplaced ones only', at(0, null, 0), 2, 0, 100],
    ['right above an unplaced one', at(10, 20, 30, 0), 0, 2, 130],
  ])('%s', (_name, list, from, to, position) => expect(calculateNewPosition(list, from, to)).toBe(position));
});
