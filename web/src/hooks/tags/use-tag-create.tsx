import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { SET_TAG } from '../../js/graphql/tags';
import type { Tag } from '../../js/types';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { updateTagCache } from '../../utils/cache-update';
import { rcolorTags } from '../../utils/constants';
import optimisticResponses from '../../utils/optimistic';
import { Icon, openDialog, qvList } from '../../vestrel';

/** The payload of the new-list dialog: its space and who hears the new list's id. */
export interface NewListFile {
  projectId?: string | null;
  callback?: (listId: string) => void;
}

/** New tags and lists of a space: the mutation, and the creation dialogs. */
export function useTagCreate({ projectId }: { projectId?: string | null } = {}) {
  const { t } = useTranslation();
  const [mutate, { loading }] = useMutation(SET_TAG, { errorPolicy: 'all' });

  const setTag = useCallback(
    (variables: { name: string; project: string; isSprint?: boolean; color?: string }) =>
      mutate({
        variables,
        optimisticResponse: optimisticResponses.setTag(variables) as { setTag: Tag },
        update: (cache, { data }) => {
          if (data?.setTag) updateTagCache(cache, data.setTag, projectId ?? variables.project);
        },
      }),
    [mutate, projectId],
  );

  const handleNewTag = useCallback(
    (isList: boolean, callback?: (id: string) => void) => {
      if (isList) {
        const file: NewListFile = { projectId, callback };
        useDashboardStore.getState().setModal('newList', file);
        return;
      }
      const space = projectId;
      openDialog({
        variant: 'creation',
        imageHeader: <Icon icon={qvList} size="small" />,
        title: t('taskmanagement.create_tag'),
        description: t('taskmanagement.typename'),
        initialValue: '',
        primaryButton: {
          text: t('general.create'),
          onClick: ({ primaryValue }) => {
            const name = primaryValue.trim();
            if (!name || !space) return;
            void setTag({ name, project: space, isSprint: false, color: rcolorTags() }).then((result) => {
              const id = result.data?.setTag?.id;
              if (id && !result.error) callback?.(id);
            });
          },
        },
        secondaryButton: { text: t('general.discard') },
      });
    },
    [projectId, setTag, t],
  );

  return { setTag, handleNewTag, loading };
}
