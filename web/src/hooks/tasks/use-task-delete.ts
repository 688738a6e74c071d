import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { DEL_TASK } from '../../js/graphql/tasks';
import {
  findSubtasksInCache,
  findTaskInCache,
  removeTaskEventFromCache,
  removeTaskFromCache,
  removeTaskWithSubtasksFromCache,
} from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export interface DelTaskOptions {
  variables: { task: string; delSubtasks?: boolean };
}

/** Deletes a task; its subtasks go with it (`delSubtasks`) or stay as top-level tasks. */
export function useTaskDelete() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(DEL_TASK, { errorPolicy: 'all' });

  const delTask = useCallback(
    async ({ variables }: DelTaskOptions) => {
      const cached = findTaskInCache(client, variables.task);
      const parent = cached?.parentTask?.id ? { __typename: 'Task', id: cached.parentTask.id } : null;
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponses.delTask({ task: variables.task, parentTask: parent }) as { delTask: { id: string } },
        update: (cache, { data }) => {
          const id = data?.delTask?.id;
          if (!id) return;
          const task = findTaskInCache(client, id);
          if (!variables.delSubtasks && !task?.parentTask) {
            for (const sub of findSubtasksInCache(client, id)) {
              cache.modify({ id: cache.identify({ __typename: 'Task', id: sub.id }), fields: { parentTask: () => null } });
            }
          }
          if (variables.delSubtasks) removeTaskWithSubtasksFromCache(cache, id);
          else removeTaskFromCache(cache, id);
          removeTaskEventFromCache(cache, id);
        },
      });
      if (!result.error && result.data?.delTask) track(EventNames.TASK_DELETED, { taskId: variables.task });
      return result;
    },
    [client, mutate],
  );

  return { delTask, loading };
}
