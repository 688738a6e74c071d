import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { Folder } from '../../js/types';
import { Icon, openDialog, qvFolder } from '../../vestrel';
import { useSpaceData } from '../spaces/use-space-data';
import { useFolderCreate } from './use-folder-create';
import { useFolderUpdate } from './use-folder-update';

/** The dialog that names a new folder, or renames one. */
export function useFolderDialog({ projectId, folderId, type = 'files' }: { projectId?: string; folderId?: string; type?: string } = {}) {
  const { t } = useTranslation();
  const { personalSpace } = useSpaceData();
  const { setFolder } = useFolderCreate({ projectId, folderId, type });
  const { updateFolder } = useFolderUpdate();

  const handleFolderDialog = useCallback(
    (folder?: Pick<Folder, 'id' | 'name'>) =>
      openDialog({
        variant: 'creation',
        theme: 'light',
        imageHeader: <Icon icon={qvFolder} />,
        title: folder ? t('general.edit') : t('general.createfolder'),
        initialValue: folder?.name ?? '',
        description: t('files.foldername'),
        primaryButton: {
          text: folder ? t('general.update') : t('general.create'),
          onClick: ({ primaryValue }) => {
            const name = primaryValue.trim();
            if (!name) return;
            if (folder) void updateFolder(folder.id, name).catch(() => undefined);
            else {
              const project = projectId ?? personalSpace?.id;
              if (project) void setFolder({ variables: { name, project, folder: folderId, type } }).catch(() => undefined);
            }
          },
        },
        secondaryButton: { text: t('general.discard') },
      }),
    [folderId, personalSpace?.id, projectId, setFolder, t, type, updateFolder],
  );

  return { handleFolderDialog };
}
