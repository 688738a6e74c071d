// Test fixture: a space's board (states and one cached list per column) behind the scripted server of
// the workspace fixture, with task records that carry the whole task field list.
import { GET_STATES_PROJECT, GET_TASKS } from '../../js/graphql/lists';
import type { FakeServer } from '../users/workspace-fixture';

export const SPACE = '5eed00000000000000000020';
export const PERSONAL = '5eed00000000000000000022';

type Rec = Record<string, any>;

export const state = (id: string, value: string, position: number, icon = 100) => ({ __typename: 'StateProject', id, value, position, icon });

export function task(id: string, name: string, stateRec: Rec, extra: Rec = {}): Rec {
  return {
    __typename: 'Task',
    id,
    idCode: '1',
    name,
    color: null,
    logo: null,
    cover: null,
    length: { __typename: 'Length', minutes: 0, hours: 0, days: 0, weeks: 0 },
    positionSection: 1,
    positionDuedate: 1,
    positionAsignee: 1,
    userPosition: 0,
    updatedAt: '2026-01-01T00:00:00.000Z',
    deadline: null,
    parentTask: null,
    sprint: null,
    tags: [],
    priority: null,
    stateProject: { __typename: 'StateProject', id: stateRec.id, icon: stateRec.icon, value: stateRec.value },
    files: [],
    users: [],
    followers: [],
    project: { __typename: 'Project', id: SPACE },
    completedAt: null,
    recurrentFrequency: null,
    recurrentAmount: null,
    createdAt: '2026-01-01T00:00:00.000Z',
    unread: 0,
    isTemplate: false,
    deletedAt: null,
    trackingTimes: [],
    ...extra,
  };
}

export const columnVariables = (stateId: string) => ({ project: SPACE, stateProject: stateId, first: 10, skip: 0 });

/** Loads the space's states and each column's first page into the client's cache. */
export async function loadBoard(server: FakeServer, states: Rec[]): Promise<void> {
  await server.client.query({ query: GET_STATES_PROJECT, variables: { project: SPACE } });
  for (const s of states) await server.client.query({ query: GET_TASKS, variables: columnVariables(s.id) });
}

/** The names a column's cached list shows now (optimistic layers included). */
export function column(server: FakeServer, stateId: string): string[] {
  const data = server.client.readQuery<{ getTasksNew: Rec[] }>({ query: GET_TASKS, variables: columnVariables(stateId) }, true);
  return (data?.getTasksNew ?? []).map((t) => t.name);
}

export function columnOrder(server: FakeServer): string[] {
  const data = server.client.readQuery<{ getStatesProject: Rec[] }>({ query: GET_STATES_PROJECT, variables: { project: SPACE } }, true);
  return (data?.getStatesProject ?? []).map((s) => s.value);
}
