import type { ApolloClient } from '@apollo/client';
import { GET_STATES_PROJECT } from '../../js/graphql/lists';
import type { StateProject } from '../../js/types';
import {
  findProjectInCache,
  findSprintInCache,
  findStateProjectInCache,
  findTagInCache,
  findTaskInCache,
  findUserInCache,
} from '../../utils/cache-update';
import { isDoneName, resolveDoneState } from '../../utils/helpers/task-states';
import { useTaskBoardStore } from '../../components/stores/task-board-state';

type Rec = Record<string, any>;

const byId = (a: Rec, b: Rec) => String(a.id).localeCompare(String(b.id));
const ref = (typename: string, id: string) => ({ __typename: typename, id });

/** A user as an optimistic task carries it; null when the user is not cached. */
export function cachedUser(client: ApolloClient, id: string): Rec | null {
  const u = findUserInCache(client, id);
  return u ? { __typename: 'User', id: u.id, firstname: u.firstname ?? '', lastname: u.lastname ?? '', profileImg: u.profileImg ?? null } : null;
}

/** The cached state list of a space, as `GET_STATES_PROJECT` holds it. */
export function cachedStates(client: ApolloClient, project: string | null | undefined): StateProject[] | undefined {
  try {
    const data = client.readQuery<{ getStatesProject?: StateProject[] | null }>({ query: GET_STATES_PROJECT, variables: { project } });
    return data?.getStatesProject ?? undefined;
  } catch {
    return undefined;
  }
}

/**
 * The finishing column for a task moving to `targetId`: the board's own state list when it holds the
 * target, else the cached states of the task's space; nothing when neither is known.
 */
export function findDoneState(client: ApolloClient, task: Rec | null | undefined, targetId: string): StateProject | undefined {
  const boardStates = useTaskBoardStore.getState().sectionStates;
  if (boardStates.some((s) => s.id === targetId)) return resolveDoneState(boardStates);
  const space = task?.project?.id ?? task?.project;
  return resolveDoneState(cachedStates(client, typeof space === 'string' ? space : undefined));
}

/** Whether an update moves the task into its space's finishing column. */
export function isBecomingCompleted(client: ApolloClient, task: Rec | null | undefined, stateProject: string | null | undefined): boolean {
  if (!stateProject) return false;
  if (task?.stateProject?.id === stateProject) return false;
  const target = findStateProjectInCache(client, stateProject) ?? useTaskBoardStore.getState().sectionStates.find((s) => s.id === stateProject);
  if (isDoneName(target?.value)) return !isDoneName(task?.stateProject?.value);
  return findDoneState(client, task, stateProject)?.id === stateProject;
}

/** The variables of a new task with its relations as cached records, for its optimistic answer. */
export function resolveNewTask(client: ApolloClient, v: Rec): Rec {
  const state: Rec | null = v.stateProject ? (findStateProjectInCache(client, v.stateProject) ?? ref('StateProject', v.stateProject)) : null;
  return {
    ...v,
    users: (v.users ?? []).map((id: string) => cachedUser(client, id)).filter(Boolean),
    tags: (v.tags ?? []).map((id: string) => findTagInCache(client, id) ?? ref('Tag', id)),
    stateProject: state,
    sprint: v.sprint ? findSprintInCache(client, v.sprint) : null,
    project: v.project ? (findProjectInCache(client, v.project) ?? v.project) : null,
    parentTask: v.parentTask ? (findTaskInCache(client, v.parentTask) ?? v.parentTask) : null,
    idCode: 'N',
    completedAt: state?.value === 'Completed' ? new Date().toISOString() : null,
  };
}

/**
 * The variables of an update with its relations as cached records, over the cached task: people sorted by
 * id; state, list, tags and space resolved, the last two falling back to the cached task's.
 */
export function resolveTaskEdit(client: ApolloClient, v: Rec, cached: Rec): Rec {
  const out: Rec = { ...v };
  if (Array.isArray(v.users)) out.users = v.users.map((id: string) => cachedUser(client, id) ?? ref('User', id)).sort(byId);
  else if (Array.isArray(cached.users)) out.users = [...cached.users].sort(byId);
  if (Array.isArray(cached.followers)) out.followers = [...cached.followers].sort(byId);
  if (v.stateProject) out.stateProject = findStateProjectInCache(client, v.stateProject) ?? ref('StateProject', v.stateProject);
  if (v.sprint) out.sprint = findSprintInCache(client, v.sprint);
  out.tags = Array.isArray(v.tags) ? v.tags.map((id: string) => findTagInCache(client, id) ?? ref('Tag', id)) : cached.tags;
  out.project = v.project ? (findProjectInCache(client, v.project) ?? ref('Project', v.project)) : cached.project;
  if (v.stateProject) {
    const finishing = isDoneName(out.stateProject?.value) || findDoneState(client, cached, v.stateProject)?.id === v.stateProject;
    if (finishing) out.completedAt = new Date().toISOString();
  }
  return out;
}
