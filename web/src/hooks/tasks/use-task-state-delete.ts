import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { DELETE_STATE } from '../../js/graphql/tasks';
import type { StateProject } from '../../js/types';
import { findStateProjectInCache, removeStateFromCache } from '../../utils/cache-update';
import { openDialog, showToast } from '../../vestrel';
import { useParams } from '../use-params-wrapper';
import { cachedStates } from './task-relations';

/** Deletes board columns, keeping at least one per space. */
export function useTaskStateDelete() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { project } = useParams();
  const [deleteState, { loading }] = useMutation(DELETE_STATE, { errorPolicy: 'all' });

  const removeState = useCallback(
    async (stateId: string) => {
      if ((cachedStates(client, project)?.length ?? 0) < 2) {
        showToast({ variant: 'info', title: t('taskmanagement.needonestate-title'), description: t('taskmanagement.needonestate') });
        return undefined;
      }
      const cached = findStateProjectInCache(client, stateId);
      return deleteState({
        variables: { state: stateId },
        optimisticResponse: cached
          ? { deleteState: { __typename: 'StateProject', id: stateId, value: cached.value ?? '', position: cached.position ?? 0, icon: cached.icon ?? null } }
          : undefined,
        update: (cache, { data }) => {
          if (data?.deleteState?.id) removeStateFromCache(cache, data.deleteState.id);
        },
      });
    },
    [client, project, deleteState, t],
  );

  const handleDeleteState = useCallback(
    (state: Pick<StateProject, 'id' | 'value'>) => {
      openDialog({
        theme: 'light',
        title: state.value ?? '',
        body: t('messages.sure-remove-state'),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void removeState(state.id) },
        secondaryButton: { text: t('general.cancel') },
      });
    },
    [removeState, t],
  );

  return { handleDeleteState, removeState, deleteState, loading };
}
