import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { DEL_TAG } from '../../js/graphql/tags';
import type { Tag } from '../../js/types';
import { removeTagFromCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { openDialog } from '../../vestrel';

/** Deletes tags and lists, after the user confirms. */
export function useTagDelete(_options: { projectId?: string | null } = {}) {
  const { t } = useTranslation();
  const [mutate, { loading }] = useMutation(DEL_TAG, { errorPolicy: 'all' });

  const delTag = useCallback(
    (id: string) =>
      mutate({
        variables: { id },
        optimisticResponse: optimisticResponses.delTag({ id }) as { delTag: Tag },
        update: (cache, { data }) => {
          if (data?.delTag?.id) removeTagFromCache(cache, data.delTag.id);
        },
      }),
    [mutate],
  );

  const handleDeleteTag = useCallback(
    (tag: Pick<Tag, 'id' | 'name'>, isSprint = false) => {
      openDialog({
        theme: 'light',
        title: t(isSprint ? 'taskmanagement.delete_list_named' : 'taskmanagement.delete_tag_named', { name: tag.name ?? '' }).trim(),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void delTag(tag.id) },
        secondaryButton: { text: t('general.discard') },
      });
    },
    [delTag, t],
  );

  return { delTag, handleDeleteTag, loading };
}
