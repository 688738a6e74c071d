import { describe, expect, it } from 'vitest';
import { COLORS } from '../../../../utils/constants';
import { newSpaceColor } from '.';

describe('newSpaceColor', () => {
  it('draws one of the space colours once per page load and keeps it', () => {
    const first = newSpaceColor();
    expect(COLORS).toContain(first);
    expect(Array.from({ length: 20 }, newSpaceColor)).toEqual(Array(20).fill(first));
  });
});
