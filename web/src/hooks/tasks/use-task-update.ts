import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useApolloClient, useMutation } from '@apollo/client/react';
import type { ApolloCache } from '@apollo/client';
import { EDI_TASK, type EdiTaskVariables } from '../../js/graphql/tasks';
import type { Project, Task } from '../../js/types';
import { useCelebration } from '../../components/stores/celebration-state';
import { findStateProjectInCache, findTaskInCache, updateEventCache, updateTaskCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { showToast } from '../../vestrel';
import { useParams } from '../use-params-wrapper';
import { useCurrentUser } from '../users/use-current-user';
import { isBecomingCompleted, resolveTaskEdit } from './task-relations';

export interface UpdateTaskOptions {
  variables: EdiTaskVariables;
}

type Rec = Record<string, any>;

/** An update's answer reached the server and came back without errors. */
export const updateSucceeded = (result: { data?: { ediTask?: unknown } | null; error?: unknown } | undefined) =>
  !!result && !result.error && !!result.data?.ediTask;

/**
 * Updates tasks. A variable left undefined is not sent and leaves its field as it is; null clears it.
 * Errors never reach the caller: the transport reports them and the optimistic change is rolled back;
 * `updateSucceeded` tells the caller whether the server took it.
 */
export function useTaskUpdate() {
  const client = useApolloClient();
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { category } = useParams();
  const { user } = useCurrentUser();
  const [mutate] = useMutation(EDI_TASK, { errorPolicy: 'all' });

  const send = useCallback(
    (variables: EdiTaskVariables) => {
      const cached = findTaskInCache(client, variables.id);
      const optimisticResponse = cached
        ? (optimisticResponses.ediTask(resolveTaskEdit(client, variables, cached), cached) as { ediTask: Task })
        : undefined;
      return mutate({
        variables,
        optimisticResponse,
        update: (cache: ApolloCache, { data }) => {
          const answer = data?.ediTask;
          if (!answer) return;
          const task: Rec = { ...answer };
          if (!task.stateProject?.id && variables.stateProject) task.stateProject = findStateProjectInCache(client, variables.stateProject);
          if (!task.project?.id && cached?.project) task.project = cached.project;
          updateTaskCache(cache, task);
          updateEventCache(cache, task);
        },
      });
    },
    [client, mutate],
  );

  const updateTask = useCallback(
    async ({ variables }: UpdateTaskOptions) => {
      if (isBecomingCompleted(client, findTaskInCache(client, variables.id), variables.stateProject)) {
        useCelebration.getState().celebrate();
      }
      const result = await send(variables);
      if (updateSucceeded(result)) track(EventNames.TASK_UPDATED, { ...variables });
      return result;
    },
    [client, send],
  );

  const moveProject = useCallback(
    async (task: Pick<Task, 'id'> | null | undefined, space: Pick<Project, 'id' | 'name' | 'isPersonal'> | null | undefined) => {
      if (!task?.id || !space?.id) return undefined;
      const variables: EdiTaskVariables = { id: task.id, project: space.id };
      if (space.isPersonal && user?.id) variables.users = [user.id];
      const result = await send(variables);
      // Only a move the server took is announced; a refused one is rolled back and the server's text shown.
      if (updateSucceeded(result)) {
        showToast({
          variant: 'success',
          title: t('taskmanagement.task'),
          description: t('toasts.task_moved', { name: space.name ?? '' }),
          action: {
            text: t('general.open'),
            onClick: () => navigate(`/${space.id}/${category ? `${category}/` : ''}?t=${task.id}`),
          },
        });
      }
      return result;
    },
    [send, user?.id, t, navigate, category],
  );

  return { updateTask, ediTask: updateTask, moveProject };
}
