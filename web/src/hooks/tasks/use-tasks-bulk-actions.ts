import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { EdiTaskVariables } from '../../js/graphql/tasks';
import type { StateProject, Task } from '../../js/types';
import { findTaskInCache } from '../../utils/cache-update';
import { disintegrateItems, openDialog, showToast } from '../../vestrel';
import { useTagCreate } from '../tags/use-tag-create';
import { useTagData } from '../tags/use-tag-data';
import { useTaskDelete } from './use-task-delete';
import { updateSucceeded, useTaskUpdate } from './use-task-update';

export interface TasksBulkOptions {
  selected: readonly Task[];
  clear: () => void;
  projectId?: string | null;
}

const deleted = (result: { data?: { delTask?: unknown } | null; error?: unknown } | undefined) => !!result && !result.error && !!result.data?.delTask;

/**
 * Changes every selected task at once, one request per task. A refused request shows the server's text
 * (the transport's toast) and leaves its task as it was; the summary counts only the tasks that changed.
 */
export function useTasksBulkActions({ selected, clear, projectId }: TasksBulkOptions) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { updateTask } = useTaskUpdate();
  const { delTask } = useTaskDelete();
  const { spaceTags: tags, lists } = useTagData({ projectId, skip: !projectId });
  const { handleNewTag } = useTagCreate({ projectId });

  const announce = useCallback(
    (done: number, description: string) => {
      if (done === 0) return;
      showToast({ variant: 'info', title: `${done} ${done === 1 ? t('taskmanagement.task') : t('taskmanagement.task_plural')}`, description });
    },
    [t],
  );

  /** Sends the change of each task (none for a task that needs none); answers how many tasks now have it. */
  const updateAll = useCallback(
    async (tasks: readonly Task[], change: (task: Task) => Omit<EdiTaskVariables, 'id'> | null) => {
      const results = await Promise.all(
        tasks.map(async (task) => {
          const variables = change(task);
          if (!variables) return true;
          return updateSucceeded(await updateTask({ variables: { id: task.id, ...variables } }));
        }),
      );
      return results.filter(Boolean).length;
    },
    [updateTask],
  );

  const applyTag = useCallback(
    async (tagId: string, keepSelection: boolean) => {
      const tasks = [...selected];
      if (!tasks.length) return;
      if (!keepSelection) clear();
      const done = await updateAll(tasks, (task) => {
        // The selection keeps the task as it was when chosen; its tags may have changed since.
        const current = (findTaskInCache(client, task.id) as Task | undefined) ?? task;
        const ids = (current.tags ?? []).filter(Boolean).map((x) => x.id);
        return ids.includes(tagId) ? null : { tags: [...ids, tagId] };
      });
      announce(done, t('bulk_actions.tags_updated'));
    },
    [client, selected, clear, updateAll, announce, t],
  );

  const applyList = useCallback(
    async (listId: string, keepSelection: boolean) => {
      const tasks = [...selected];
      if (!tasks.length) return;
      if (!keepSelection) clear();
      announce(await updateAll(tasks, () => ({ sprint: listId })), t('bulk_actions.list_updated'));
    },
    [selected, clear, updateAll, announce, t],
  );

  const handleSetTag = useCallback((tagId: string) => applyTag(tagId, false), [applyTag]);
  const handleSetList = useCallback((listId: string) => applyList(listId, false), [applyList]);
  const handleCreateTag = useCallback(() => {
    if (selected.length) handleNewTag(false, (id) => void applyTag(id, true));
  }, [selected.length, handleNewTag, applyTag]);
  const handleCreateList = useCallback(() => {
    if (selected.length) handleNewTag(true, (id) => void applyList(id, true));
  }, [selected.length, handleNewTag, applyList]);

  const handleSetPriority = useCallback(
    async (priority: number | null) => {
      const tasks = [...selected];
      if (!tasks.length) return;
      clear();
      announce(await updateAll(tasks, () => ({ priority })), t('bulk_actions.priority_updated'));
    },
    [selected, clear, updateAll, announce, t],
  );

  const handleSetDeadline = useCallback(
    async (date: Date | null) => {
      const tasks = [...selected];
      if (!tasks.length) return;
      clear();
      const deadline = date ? date.toISOString() : null;
      announce(await updateAll(tasks, () => ({ deadline })), t('bulk_actions.duedate_updated'));
    },
    [selected, clear, updateAll, announce, t],
  );

  /** Moves each task to the state `state` stands for in the task's own space (`bySpace`), else to `state` itself. */
  const handleSetState = useCallback(
    async (state: Pick<StateProject, 'id' | 'value'>, bySpace?: Record<string, string>) => {
      const tasks = [...selected];
      if (!tasks.length) return;
      clear();
      const done = await updateAll(tasks, (task) => {
        const id = bySpace ? bySpace[task.project?.id ?? ''] : state.id;
        return id ? { stateProject: id } : null;
      });
      announce(done, state.value ? t('bulk_actions.moved_to', { name: state.value }) : t('bulk_actions.state_updated'));
    },
    [selected, clear, updateAll, announce, t],
  );

  const handleRemoveAll = useCallback(() => {
    const tasks = [...selected];
    if (!tasks.length) return;
    openDialog({
      theme: 'light',
      title: t('general.delete'),
      // One task reads as "this task"; several as "these tasks".
      body: tasks.length > 1 ? t('messages.sure-remove-tasks') : t('messages.sure-remove-task'),
      primaryButton: {
        text: t('general.delete'),
        variant: 'cancel',
        onClick: async () => {
          await disintegrateItems(tasks.map((task) => task.id));
          const results = await Promise.all(tasks.map((task) => delTask({ variables: { task: task.id } })));
          clear();
          announce(results.filter(deleted).length, t('bulk_actions.deleted'));
        },
      },
      secondaryButton: { text: t('general.cancel') },
    });
  }, [selected, delTask, clear, announce, t]);

  return {
    tags,
    lists,
    handleSetTag,
    handleSetList,
    handleCreateTag,
    handleCreateList,
    handleSetPriority,
    handleSetDeadline,
    handleSetState,
    handleRemoveAll,
  };
}
