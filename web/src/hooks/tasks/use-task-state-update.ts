import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { UPDATE_STATE, UPDATE_STATES } from '../../js/graphql/tasks';
import type { StateProject } from '../../js/types';
import { findStateProjectInCache } from '../../utils/cache-update';
import { useParams } from '../use-params-wrapper';
import { changeStateList } from './state-list';

export interface UpdateStateOptions {
  variables: { state: string; position?: number | null; icon?: number | null; value?: string | null };
}

/** Renames, re-icons and reorders board columns; every change shows at once and goes back if the server refuses. */
export function useTaskStateUpdate() {
  const client = useApolloClient();
  const { project } = useParams();
  const [mutateOne] = useMutation(UPDATE_STATE, { errorPolicy: 'all' });
  const [mutateAll] = useMutation(UPDATE_STATES, { errorPolicy: 'all' });

  const updateState = useCallback(
    ({ variables }: UpdateStateOptions) => {
      const cached = findStateProjectInCache(client, variables.state);
      const { state, ...rest } = variables;
      const changes = Object.fromEntries(Object.entries(rest).filter(([, v]) => v !== undefined));
      const optimistic = cached
        ? { __typename: 'StateProject' as const, id: state, value: cached.value ?? '', position: cached.position ?? 0, icon: cached.icon ?? null, ...changes }
        : undefined;
      return mutateOne({
        variables,
        optimisticResponse: optimistic ? { updateState: optimistic } : undefined,
        update: (cache, { data }) => {
          const answer = data?.updateState;
          if (answer) changeStateList(cache, project, (states) => states.map((s) => (s.id === answer.id ? (answer as StateProject) : s)));
        },
      });
    },
    [client, mutateOne, project],
  );

  /**
   * Sends every column's new position at once. The board shows the new order in an optimistic layer, so a
   * refusal puts the columns back as the server has them.
   */
  const updateTaskStatesPositions = useCallback(
    (ids: string[], positions: number[]) =>
      mutateAll({
        variables: { ids, positions },
        optimisticResponse: { updateStates: true },
        update: (cache, { data }) => {
          if (!data?.updateStates) return;
          const at = new Map(ids.map((id, i) => [id, positions[i]]));
          changeStateList(cache, project, (states) =>
            states.map((s) => (at.has(s.id) ? { ...s, position: at.get(s.id)! } : s)).sort((a, b) => (a.position ?? 0) - (b.position ?? 0)),
          );
        },
      }),
    [mutateAll, project],
  );

  return { updateState, updateTaskStatesPositions };
}
