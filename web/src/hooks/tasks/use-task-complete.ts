import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT } from '../../js/graphql/lists';
import type { StateProject, Task } from '../../js/types';
import { resolveDoneState } from '../../utils/helpers/task-states';
import { showToast } from '../../vestrel';
import { updateSucceeded, useTaskUpdate } from './use-task-update';

type TaskLike = Pick<Task, 'id' | 'name'> & { stateProject?: Pick<StateProject, 'id'> | null; project?: { id: string } | null };

/** Completing a task: into its space's finishing state, or back to the first state; undoable. */
export function useTaskComplete(task: TaskLike | null | undefined) {
  const { t } = useTranslation();
  const { updateTask } = useTaskUpdate();
  const space = task?.project?.id;
  const { data } = useQuery(GET_STATES_PROJECT, { variables: { project: space }, skip: !space, fetchPolicy: 'cache-first' });
  const states = ((data as { getStatesProject?: StateProject[] | null } | undefined)?.getStatesProject ?? []) as StateProject[];
  const done = resolveDoneState(states);
  const isCompleted = !!done && task?.stateProject?.id === done.id;
  const canComplete = !!task?.id && states.length > 0;

  const toggleCompleted = useCallback(async () => {
    if (!task?.id || !canComplete) return;
    const first = [...states].sort((a, b) => (a.position ?? 0) - (b.position ?? 0))[0];
    const target = isCompleted ? first : done;
    const previous = task.stateProject?.id;
    if (!target || target.id === previous) return;
    const result = await updateTask({ variables: { id: task.id, stateProject: target.id } });
    if (!previous || !updateSucceeded(result)) return;
    const action = { text: t('general.undo'), onClick: () => void updateTask({ variables: { id: task.id, stateProject: previous } }) };
    if (isCompleted) showToast({ variant: 'info', title: t('toasts.task_moved', { name: target.value ?? '' }), action });
    else showToast({ variant: 'success', title: t('toasts.task_completed'), description: task.name ?? '', action });
  }, [task, canComplete, states, isCompleted, done, updateTask, t]);

  return { isCompleted, canComplete, toggleCompleted };
}
