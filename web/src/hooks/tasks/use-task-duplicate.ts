import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { DUPLICATE_TASK } from '../../js/graphql/tasks';
import type { Task } from '../../js/types';
import { findTaskInCache, updateEventCache, updateTaskCache } from '../../utils/cache-update';
import optimisticResponses, { generateCuid } from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export interface DuplicateTaskOptions {
  /** `task` is the source; `id`, the copy's id, is made here when not given. */
  variables: { task: string; id?: string };
}

/** Copies a task; the copy shows right after its source until the server's copy replaces it. */
export function useTaskDuplicate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(DUPLICATE_TASK);

  const duplicateTask = useCallback(
    async ({ variables: given }: DuplicateTaskOptions) => {
      const variables = { ...given, id: given.id ?? generateCuid() };
      const source = findTaskInCache(client, variables.task);
      const result = await mutate({
        variables,
        optimisticResponse: source ? (optimisticResponses.duplicateTask(variables, source) as { duplicateTask: Task }) : undefined,
        update: (cache, { data }) => {
          if (!data?.duplicateTask) return;
          updateTaskCache(cache, data.duplicateTask);
          updateEventCache(cache, data.duplicateTask);
        },
      });
      if (result.data?.duplicateTask) track(EventNames.TASK_CREATED, { ...variables });
      return result;
    },
    [client, mutate],
  );

  return { duplicateTask, loading };
}
