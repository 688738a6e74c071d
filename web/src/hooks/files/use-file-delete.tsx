import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { DEL_FILE } from '../../js/graphql/files';
import type { File as FileRecord, Folder } from '../../js/types';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { findItemInCache, removeFileFromCache, updateTeamCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { iconType } from '../../utils/helpers/icon-type';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { Icon, disintegrateItems, openDialog } from '../../vestrel';
import { useTeamCurrent } from '../teams/use-team-current';
import { useFolderDelete } from '../folders/use-folder-delete';

/** An item of a selection: a file, or a folder (told apart by its type name). */
export type FileOrFolder = (FileRecord & { __typename?: 'File' }) | (Folder & { __typename: 'Folder' });

const isFolder = (item: FileOrFolder): item is Folder & { __typename: 'Folder' } => item.__typename === 'Folder';

/** Deletes files (the team's storage drops by their size at once) and asks first when a person deletes. */
export function useFileDelete({ projectId, folderId }: { projectId?: string; folderId?: string; taskId?: string; privatId?: string } = {}) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { team } = useTeamCurrent();
  const [mutate] = useMutation<{ delFile: { id: string } }>(DEL_FILE);
  const { delFolder } = useFolderDelete({ projectId, upfolderId: folderId });

  const delFile = useCallback(
    async (file: Pick<FileRecord, 'id' | 'size'>) => {
      const size = Number(file.size ?? findItemInCache(client, file.id, 'File')?.size) || 0;
      const result = await mutate({
        variables: { file: file.id },
        optimisticResponse: optimisticResponses.delFile({ file: file.id, size }) as { delFile: { id: string } },
        update: (cache, { data }) => {
          const id = data?.delFile?.id;
          if (!id) return;
          removeFileFromCache(cache, id);
          const cachedTeam = team.id ? findItemInCache(client, team.id, 'Team') : null;
          if (cachedTeam && typeof cachedTeam.storage === 'number') {
            updateTeamCache(cache, { id: team.id, storage: Math.max(0, cachedTeam.storage - size) });
          }
        },
      });
      if (result.data?.delFile) track(EventNames.FILE_DELETED, { file: file.id });
      return result;
    },
    [client, mutate, team.id],
  );

  const deleteFiles = useCallback((files: Pick<FileRecord, 'id' | 'size'>[]) => Promise.all(files.map((f) => delFile(f))), [delFile]);

  const handleDelete = useCallback(
    (items: FileOrFolder[]) => {
      if (!items.length) return;
      const first = items[0];
      const picture = isFolder(first) ? (
        <img src="/images/files/FolderGray.svg" alt="" className="h-8" />
      ) : (
        <Icon icon={iconType(first.type)} size="large" />
      );
      // Named after the first item, as one sentence per case so that every language can say it.
      const several = items.length > 1;
      const body = isFolder(first)
        ? t(several ? 'messages.sure-remove-folders' : 'messages.sure-remove-folder')
        : t(several ? 'messages.sure-remove-files' : 'messages.sure-remove-file');
      openDialog({
        theme: 'light',
        imageHeader: picture,
        title: items.length > 1 ? t('general.multiple-files', { count: items.length }) : (first.name ?? ''),
        body,
        primaryButton: {
          text: t('general.delete'),
          variant: 'cancel',
          onClick: () =>
            void (async () => {
              await disintegrateItems(items.map((i) => i.id));
              const files = items.filter((i): i is FileRecord & { __typename?: 'File' } => !isFolder(i));
              await Promise.all([
                deleteFiles(files).catch(() => undefined),
                ...items.filter(isFolder).map((f) => delFolder(f).catch(() => undefined)),
              ]);
              const store = useDashboardStore.getState();
              if (store.gallery) store.setGallery();
            })(),
        },
        secondaryButton: { text: t('general.cancel') },
      });
    },
    [delFolder, deleteFiles, t],
  );

  return { handleDelete, delFile, deleteFiles };
}
