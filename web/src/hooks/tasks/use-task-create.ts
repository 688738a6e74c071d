import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { SET_TASK, type SetTaskVariables } from '../../js/graphql/tasks';
import type { Task } from '../../js/types';
import { updateEventCache, updateTaskCache, updateTemplateCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { resolveNewTask } from './task-relations';

export interface SetTaskOptions {
  variables: SetTaskVariables;
  onCompleted?: (task: Task) => void;
}

/** Creates a task: it shows at once in every cached list it belongs to and is replaced by the server's answer. */
export function useTaskCreate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(SET_TASK);

  const setTask = useCallback(
    async ({ variables, onCompleted }: SetTaskOptions) => {
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponses.setTask(resolveNewTask(client, variables)) as { setTask: Task },
        update: (cache, { data }) => {
          const task = data?.setTask;
          if (!task) return;
          // A template's task joins only its template; any other joins the board's lists and the calendar.
          if (task.isTemplate) updateTemplateCache(cache, task);
          else {
            updateTaskCache(cache, task);
            updateEventCache(cache, task);
          }
        },
      });
      if (result.data?.setTask) {
        track(EventNames.TASK_CREATED, { ...variables });
        onCompleted?.(result.data.setTask);
      }
      return result;
    },
    [client, mutate],
  );

  return { setTask, loading };
}
