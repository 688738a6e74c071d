import { describe, expect, it } from 'vitest';
import { GET_TASKS } from '../../js/graphql/lists';
import { fakeServer } from '../users/workspace-fixture';
import { SPACE, state, task } from './task-fixture';
import { ancestorIds, descendantIds, makeFamilyFilter } from './task-tree';

const S = state('s1', 'To do', 1);
const under = (id: string, name: string, parent: string | null) =>
  task(id, name, S, { parentTask: parent ? { __typename: 'Task', id: parent, name: parent } : null });

async function cached(tasks: ReturnType<typeof task>[]) {
  const server = fakeServer({ getTasksNew: () => tasks });
  await server.client.query({ query: GET_TASKS, variables: { project: SPACE } });
  return server.client;
}

describe('task family', () => {
  it('climbs to the top and walks down every level', async () => {
    const client = await cached([under('a', 'A', null), under('b', 'B', 'a'), under('c', 'C', 'b'), under('d', 'D', 'c'), under('x', 'X', 'a')]);
    expect(ancestorIds(client, { id: 'c' })).toEqual(['b', 'a']);
    expect([...descendantIds(client, 'b')].sort()).toEqual(['c', 'd']);
    const allowed = makeFamilyFilter(client, { id: 'b' });
    expect(['a', 'b', 'c', 'd', 'x'].filter((id) => allowed({ id }))).toEqual(['x']);
  });

  it('parents that loop back end the climb instead of running forever', async () => {
    const client = await cached([under('a', 'A', 'c'), under('b', 'B', 'a'), under('c', 'C', 'b'), under('z', 'Z', null)]);
    expect(ancestorIds(client, { id: 'a' })).toEqual(['c', 'b']);
    expect([...descendantIds(client, 'a')].sort()).toEqual(['b', 'c']);
    const allowed = makeFamilyFilter(client, { id: 'a' });
    expect(['a', 'b', 'c', 'z'].filter((id) => allowed({ id }))).toEqual(['z']);
  });
});
