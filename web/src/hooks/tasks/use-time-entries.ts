import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ApolloCache, ApolloClient } from '@apollo/client';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { ADD_TIME_ENTRY, REMOVE_TIME_ENTRY } from '../../js/graphql/tasks';
import type { TrackingTime } from '../../js/types';
import { findTaskInCache, updateTaskCache } from '../../utils/cache-update';
import { generateCuid } from '../../utils/optimistic';
import { showToast } from '../../vestrel';

type Entry = Pick<TrackingTime, 'id'> & Partial<TrackingTime>;

/** Replaces a cached task's time entries (and so its tracked total); a task not cached is left alone. */
function setEntries(client: ApolloClient, cache: ApolloCache, taskId: string, change: (entries: Entry[]) => Entry[]) {
  const task = findTaskInCache(client, taskId);
  if (!task) return;
  const entries = (task.trackingTimes ?? []).filter(Boolean) as Entry[];
  // The whole task goes to the writer: it decides list membership from the task's own fields.
  updateTaskCache(cache, { ...task, trackingTimes: change(entries).map((e) => ({ ...e, __typename: 'TrackingTime' })) });
}

// These report their own failure toasts, so the transport stays silent about them.
const SILENT = { silentError: true };

export function useAddTimeEntry() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(ADD_TIME_ENTRY, { context: SILENT });

  const addTimeEntry = useCallback(
    async (taskId: string, duration: number, description?: string | null, startTime?: string, id?: string, failureText?: string) => {
      try {
        const result = await mutate({
          variables: { task: taskId, duration, description, startTime: startTime ?? new Date().toISOString(), id: id ?? generateCuid() },
          update: (cache, { data }) => {
            const entry = data?.addTimeEntry;
            if (entry) setEntries(client, cache, taskId, (entries) => [...entries.filter((e) => e.id !== entry.id), entry]);
          },
        });
        return result.data?.addTimeEntry ?? undefined;
      } catch {
        showToast({ variant: 'error', title: t('taskmanagement.timeentry-add-failed'), description: failureText ?? t('taskmanagement.timeentry-add-failed-text') });
        return undefined;
      }
    },
    [client, mutate, t],
  );

  return { addTimeEntry, loading };
}

export function useRemoveTimeEntry() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(REMOVE_TIME_ENTRY, { context: SILENT });

  const removeTimeEntry = useCallback(
    async (entryId: string, taskId: string) => {
      try {
        const result = await mutate({
          variables: { id: entryId },
          optimisticResponse: { removeTimeEntry: entryId },
          update: (cache, { data }) => {
            if (data?.removeTimeEntry) setEntries(client, cache, taskId, (entries) => entries.filter((e) => e.id !== entryId));
          },
        });
        return result.data?.removeTimeEntry ?? undefined;
      } catch {
        showToast({ variant: 'error', title: t('taskmanagement.timeentry-remove-failed'), description: t('taskmanagement.timeentry-remove-failed-text') });
        return undefined;
      }
    },
    [client, mutate, t],
  );

  return { removeTimeEntry, loading };
}
