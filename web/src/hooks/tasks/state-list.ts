import type { ApolloCache } from '@apollo/client';
import { GET_STATES_PROJECT } from '../../js/graphql/lists';
import type { StateProject } from '../../js/types';

/** Changes the cached state list of a space, when it is cached; inside an update step, in that step's layer. */
export function changeStateList(cache: ApolloCache, project: string | undefined, change: (states: StateProject[]) => StateProject[]): void {
  if (!project) return;
  cache.updateQuery<{ getStatesProject: StateProject[] | null }>({ query: GET_STATES_PROJECT, variables: { project } }, (data) =>
    data?.getStatesProject ? { getStatesProject: change(data.getStatesProject) } : data,
  );
}

/** Position for a new column: after the highest, 1 in an empty space. */
export const nextStatePosition = (states: readonly Pick<StateProject, 'position'>[] | null | undefined) =>
  Math.max(0, ...(states ?? []).map((s) => s.position ?? 0)) + 1;
