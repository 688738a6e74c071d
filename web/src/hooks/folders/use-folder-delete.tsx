import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { useNavigate } from 'react-router';
import { DEL_FOLDER } from '../../js/graphql/files';
import type { Folder } from '../../js/types';
import { removeFolderFromCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { Icon, openDialog, qvMuFileStandard } from '../../vestrel';
import { useParams } from '../use-params-wrapper';

/** Deletes a folder; deleting the folder open in the address goes back to the space's list of that kind. */
export function useFolderDelete({ projectId, upfolderId, type = 'files' }: { projectId?: string; upfolderId?: string; type?: string } = {}) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const params = useParams();
  const [mutate] = useMutation<{ delFolder: { id: string } }>(DEL_FOLDER);

  const delFolder = useCallback(
    async (folder: Pick<Folder, 'id'>) => {
      const result = await mutate({
        variables: { folder: folder.id },
        // The place travels along for the cache rules; the server takes only the folder.
        context: { project: projectId, folder: upfolderId, type },
        optimisticResponse: { delFolder: { __typename: 'Folder', id: folder.id } as { id: string } },
        update: (cache, { data }) => {
          if (data?.delFolder?.id) removeFolderFromCache(cache, data.delFolder.id);
        },
      });
      if (result.data?.delFolder) {
        track(EventNames.FOLDER_DELETED, { folder: folder.id, project: projectId, type });
        if (params.id === folder.id) navigate(`/${params.project ?? projectId ?? 'overview'}/${type}`);
      }
      return result;
    },
    [mutate, navigate, params.id, params.project, projectId, type, upfolderId],
  );

  const deleteFolder = useCallback(
    (folder: Pick<Folder, 'id' | 'name'>) =>
      openDialog({
        theme: 'light',
        imageHeader: <Icon icon={qvMuFileStandard} size="large" />,
        title: folder.name ?? '',
        body: t('messages.sure-remove-folder'),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void delFolder(folder).catch(() => undefined) },
        secondaryButton: { text: t('general.discard') },
      }),
    [delFolder, t],
  );

  return { delFolder, deleteFolder };
}
