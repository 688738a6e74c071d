import { describe, expect, it } from 'vitest';
import { templateDetail } from '.';

const t = (key: string, o: { count: number }) => `${o.count} ${key.split('_').pop()}`;

describe('templateDetail', () => {
  it.each([
    ['nothing', {}, ''],
    ['states only', { lists: [{ id: 'a' }, { id: 'b' }] }, '2 states'],
    ['tasks with their subtasks', { tasks: [{ id: '1', subtasks: [{ id: 's1' }, { id: 's2' }] }, { id: '2' }] }, '4 tasks'],
    ['both', { lists: [{ id: 'a' }], tasks: [{ id: '1' }] }, '1 states · 1 tasks'],
  ])('%s', (_what, template, expected) => {
    expect(templateDetail(template as never, t)).toBe(expected);
  });
});
