import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import type { Task } from '../../js/types';
import { findSubtasksInCache } from '../../utils/cache-update';
import { disintegrateItems, openDialog } from '../../vestrel';
import { useTaskDelete } from './use-task-delete';

/** The confirmed deletion of a task, as the task menu and the event menu offer it. */
export function useTaskDialogs() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { delTask } = useTaskDelete();

  const handleDeleteTask = useCallback(
    (task: Pick<Task, 'id' | 'name'>) => {
      // The task's cards crumble first; the deletion follows and the open dialog closes.
      const remove = (delSubtasks?: boolean) => async () => {
        await disintegrateItems([task.id]);
        void delTask({ variables: delSubtasks === undefined ? { task: task.id } : { task: task.id, delSubtasks } });
        useDashboardStore.getState().setModal();
      };
      const title = task.name ?? '';
      if (findSubtasksInCache(client, task.id).length > 0) {
        openDialog({
          theme: 'light',
          title,
          body: t('taskmanagement.delete-subtasks-question'),
          primaryButton: { text: t('taskmanagement.delete-all'), variant: 'cancel', onClick: () => void remove(true)() },
          secondaryButton: { text: t('taskmanagement.keep-subtasks'), onClick: () => void remove(false)() },
        });
        return;
      }
      openDialog({
        theme: 'light',
        title,
        body: t('messages.sure-remove-task'),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void remove()() },
        secondaryButton: { text: t('general.cancel') },
      });
    },
    [client, delTask, t],
  );

  return { handleDeleteTask };
}
