import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useMutation } from '@apollo/client/react';
import { DEL_WORKSPACE } from '../../js/graphql/docs';
import type { Wall } from '../../js/types';
import { removeDocFromCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { Icon, disintegrateItems, openDialog, qvBiDocMono } from '../../vestrel';
import { useParams } from '../use-params-wrapper';

/** Deletes a doc after asking; leaving the deleted doc's page for its list so Back does not return to it. */
export default function useDocDelete(projectId?: string, folderId?: string) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { id2 } = useParams();
  const [mutate] = useMutation<{ delWorkspace: { id: string } }>(DEL_WORKSPACE);

  const remove = useCallback(
    async (doc: Wall) => {
      await disintegrateItems([doc.id]);
      const result = await mutate({
        variables: { wall: doc.id },
        optimisticResponse: optimisticResponses.delDoc({ wall: doc.id }) as { delWorkspace: { id: string } },
        update: (cache, { data }) => {
          if (data?.delWorkspace?.id) removeDocFromCache(cache, data.delWorkspace.id);
        },
      }).catch(() => undefined);
      if (result?.data?.delWorkspace) track(EventNames.DOC_DELETED, { docId: doc.id });
      if (id2 === doc.id) {
        const space = doc.project?.id ?? projectId ?? 'overview';
        const folder = doc.folder?.id ?? folderId;
        navigate(folder ? `/${space}/docs/${folder}` : `/${space}/docs`, { replace: true });
      }
    },
    [folderId, id2, mutate, navigate, projectId],
  );

  const deleteDoc = useCallback(
    (doc: Wall) =>
      openDialog({
        theme: 'light',
        imageHeader: <Icon icon={qvBiDocMono} size="large" />,
        title: doc.title || t('general.untitled'),
        body: t('messages.sure-remove-doc'),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void remove(doc) },
        secondaryButton: { text: t('general.discard') },
      }),
    [remove, t],
  );

  return { deleteDoc };
}
