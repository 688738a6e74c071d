import { describe, expect, it } from 'vitest';
import { neighbourTask } from './Header';
import { creationVariables, fingerprint, newWorkingCopy, resolveDefaultState, templateFields } from './task-dialog';

const state = (id: string, value: string, icon: number) => ({ id, value, icon });

describe('task dialog rules', () => {
  it.each([
    ['Backlog by name, whatever its case and spaces', [state('a', 'To do', 1), state('b', '  BACKLOG ', 3)], 'b'],
    ['else the first state drawn empty', [state('a', 'Doing', 3), state('b', 'Ideas', 1)], 'b'],
    ['else the first state', [state('a', 'Doing', 3), state('b', 'Done', 5)], 'a'],
  ])('the default state is %s', (_name, states, id) => expect(resolveDefaultState(states)?.id).toBe(id));

  it('has no default state for a space without states', () => expect(resolveDefaultState([])).toBeUndefined());

  it('makes a new working copy from a list page: that list, the current user, now and the route space', () => {
    const now = new Date('2026-12-14T15:00:00Z');
    const copy = newWorkingCopy({}, { id: 'new-1', routeSpace: { id: 'eng' }, personalSpace: { id: 'me' }, user: { id: 'u1' }, routeList: 'sprint-12', now });
    expect(copy).toMatchObject({ id: 'new-1', project: { id: 'eng' }, users: [{ id: 'u1' }], sprint: { id: 'sprint-12' }, deadline: now.toISOString(), name: '' });
    expect(newWorkingCopy({ name: 'Given', priority: 0, tags: [] }, { id: 'n', personalSpace: { id: 'me' } })).toMatchObject({ project: { id: 'me' }, priority: 0 });
    expect(newWorkingCopy({ tags: [] }, { id: 'n' })).not.toHaveProperty('tags');
    // The page of tasks in no list makes a task in no list.
    expect(newWorkingCopy({}, { id: 'n', routeSpace: { id: 'eng' }, routeList: 'unassigned' }).sprint).toBeUndefined();
  });

  it('creates the working copy under its own id, relations as ids and last on every board order', () => {
    const variables = creationVariables(
      { id: 'new-1', name: 'Plan', users: [{ id: 'u1' }], tags: [{ id: 't1' }], sprint: { id: 's1' }, files: [{ id: 'f1' }], yjsState: 'AAE=' } as never,
      { personalSpace: { id: 'me' }, firstState: 'st1', now: 1234 },
    );
    expect(variables).toMatchObject({
      id: 'new-1', name: 'Plan', users: ['u1'], tags: ['t1'], sprint: 's1', files: ['f1'], project: 'me', stateProject: 'st1',
      positionSection: 1234, positionDuedate: 1234, positionAsignee: 1234, isTemplate: false, yjsState: 'AAE=',
    });
  });

  it('compares cached tasks without their description', () => {
    expect(fingerprint({ id: 'a', name: 'x', description: 'one' })).toBe(fingerprint({ id: 'a', name: 'x', description: 'two' }));
    expect(fingerprint({ id: 'a', name: 'x' })).not.toBe(fingerprint({ id: 'a', name: 'y' }));
  });

  it('takes from a template only the fields its first task has', () => {
    expect(templateFields({ tasks: [{ id: 't', name: 'From template', priority: 2, cover: null } as never] })).toEqual({ name: 'From template', priority: 2 });
    expect(templateFields({ tasks: [] })).toEqual({});
  });

  it.each([
    ['next wraps from the last to the first', 'c', 1, 'a'],
    ['previous wraps from the first to the last', 'a', -1, 'c'],
    ['next', 'a', 1, 'b'],
  ] as const)('%s', (_name, from, step, to) => expect(neighbourTask([{ id: 'a' }, { id: 'b' }, { id: 'c' }], from, step)).toBe(to));

  it('goes nowhere with one task, or from a task not on the board', () => {
    expect(neighbourTask([{ id: 'a' }], 'a', 1)).toBeUndefined();
    expect(neighbourTask([{ id: 'a' }, { id: 'b' }], 'z', 1)).toBeUndefined();
  });
});
