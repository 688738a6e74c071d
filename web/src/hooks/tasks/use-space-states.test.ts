import { describe, expect, it } from 'vitest';
import { sharedStates } from './use-space-states';

const st = (id: string, value: string) => ({ id, value, icon: 100, position: 1 });
const STATES = {
  eng: [st('e1', 'To do'), st('e2', 'Review'), st('e3', 'Done')],
  mkt: [st('m1', 'Backlog'), st('m2', ' done '), st('m3', 'To do')],
  me: [st('p1', 'Ideas')],
};

describe('the states the bulk bar offers', () => {
  it.each([
    ['one space: its own states', ['eng'], [['To do', { eng: 'e1' }], ['Review', { eng: 'e2' }], ['Done', { eng: 'e3' }]]],
    ['two spaces: the names both have, each standing for its own', ['eng', 'mkt'], [['To do', { eng: 'e1', mkt: 'm3' }], ['Done', { eng: 'e3', mkt: 'm2' }]]],
    ['nothing in common: none', ['eng', 'me'], []],
    ['no space: none', [], []],
  ])('%s', (_name, spaces, expected) => {
    expect(sharedStates(spaces, STATES).map((c) => [c.state.value, c.bySpace])).toEqual(expected);
  });
});
