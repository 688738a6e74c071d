import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT } from '../../js/graphql/lists';
import type { StateProject } from '../../js/types';
import { isTempId } from '../../utils/optimistic/generate-cuid';

/** The states of a space, as the board reads them; undefined until known. */
export function useSpaceStates(spaceId: string | null | undefined): StateProject[] | undefined {
  const { data } = useQuery<{ getStatesProject?: StateProject[] | null }>(GET_STATES_PROJECT, { variables: { project: spaceId }, skip: !spaceId || isTempId(spaceId) });
  return data?.getStatesProject?.filter(Boolean) ?? undefined;
}

/** A state the bulk bar offers, and which state of each space of the selection it stands for. */
export interface StateChoice {
  state: StateProject;
  bySpace: Record<string, string>;
}

const stateKey = (s: Pick<StateProject, 'value'>) => (s.value ?? '').trim().toLowerCase();

/**
 * The states offered for tasks of the given spaces: one space's own states; for several, the states (by name)
 * that every one of them has, each standing for the state of that name in each space.
 */
export function sharedStates(spaces: readonly string[], statesOf: Record<string, readonly StateProject[] | undefined>): StateChoice[] {
  const [first, ...others] = spaces;
  if (!first) return [];
  const out: StateChoice[] = [];
  for (const state of statesOf[first] ?? []) {
    const bySpace: Record<string, string> = { [first]: state.id };
    for (const space of others) {
      const same = (statesOf[space] ?? []).find((s) => stateKey(s) === stateKey(state));
      if (!same) break;
      bySpace[space] = same.id;
    }
    if (Object.keys(bySpace).length === spaces.length) out.push({ state, bySpace });
  }
  return out;
}
