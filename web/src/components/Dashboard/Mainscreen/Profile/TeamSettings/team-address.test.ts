import { describe, expect, it } from 'vitest';
import { teamAddress } from '.';

describe('teamAddress', () => {
  it.each([
    ['My Team!', 'my-team'],
    ['  Big   Blue\tTeam ', '-big-blue-team-'],
    ['Ça va_bien', 'a-vabien'],
    ['labs-2', 'labs-2'],
  ])('%j becomes %j', (typed, label) => {
    expect(teamAddress(typed)).toBe(label);
  });
});
