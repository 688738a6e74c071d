import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { File as FileRecord, Project } from '../../js/types';
import { saveBlob } from '../../utils/helpers/save-blob';
import { buildZip } from '../../utils/helpers/zip-writer';
import { selectionZipName } from '../../utils/helpers/zip-entries';
import { dispatchToast } from '../../vestrel';
import { useFolderDataFolders } from '../folders/use-folder-data-folders';
import { useFileDelete, type FileOrFolder } from './use-file-delete';
import { zipSources } from './use-file-download';
import { useFileUpdate } from './use-file-update';

/** "file" for one, "files" for more. */
export function useFileNoun() {
  const { t } = useTranslation();
  return useCallback((count: number) => t(count === 1 ? 'files.file' : 'files.file_plural'), [t]);
}

/** What the bulk-action bar does with a selection of files and folders. */
export function useFilesBulkActions({
  selected,
  setSelected,
  projectId,
  folderId,
}: {
  selected: FileOrFolder[];
  setSelected: (items: FileOrFolder[]) => void;
  projectId?: string;
  folderId?: string;
}) {
  const { t } = useTranslation();
  const noun = useFileNoun();
  const client = useApolloClient();
  const { ediFile } = useFileUpdate();
  const { handleDelete } = useFileDelete({ projectId, folderId });
  const { folders } = useFolderDataFolders({ projectId, folderId, type: 'files' });
  const filesOnly = useMemo(() => selected.filter((i): i is FileRecord => i.__typename !== 'Folder'), [selected]);
  const [isDownloading, setIsDownloading] = useState(false);
  const running = useRef(false);

  const handleDownloadAsZip = useCallback(async () => {
    if (running.current || !filesOnly.length) return;
    running.current = true;
    setIsDownloading(true);
    const count = filesOnly.length;
    dispatchToast({ variant: 'info', title: t('general.download'), description: t('files.preparing-files', { count, noun: noun(count) }) });
    try {
      const { blob, added } = await buildZip(zipSources(client, filesOnly.map((file) => ({ file, folder: '' }))));
      // An archive in which every file failed holds nothing worth offering.
      if (!blob) {
        dispatchToast({ variant: 'error', title: t('files.download-failed'), description: t('files.zip-empty') });
        return;
      }
      saveBlob(blob, selectionZipName());
      dispatchToast({ variant: 'success', title: t('general.download'), description: t('files.downloaded-files', { count: added, noun: noun(added) }) });
      setSelected([]);
    } catch (error) {
      console.error('Error creating zip file:', error);
      dispatchToast({ variant: 'error', title: t('files.download-failed'), description: t('files.zip-failed') });
    } finally {
      running.current = false;
      setIsDownloading(false);
    }
  }, [client, filesOnly, noun, setSelected, t]);

  // The toasts wait for the server: what moved is reported as moved, what failed as failed, and the failed files
  // stay selected for another try.
  const moveAll = useCallback(
    async (target: { folder: string | null; project?: string }, description: (count: number) => string) => {
      const context = { project: projectId, folder: folderId, type: 'files' as const };
      const moved = await Promise.all(
        filesOnly.map((f) =>
          ediFile({ variables: { file: f.id, ...target }, context }).then(
            (r) => !!r.data?.ediFile,
            () => false,
          ),
        ),
      );
      const done = moved.filter(Boolean).length;
      const failed = filesOnly.filter((_, i) => !moved[i]);
      if (done) dispatchToast({ variant: 'success', title: t('files.files-moved'), description: description(done) });
      if (failed.length) {
        dispatchToast({ variant: 'error', title: t('files.move-files-failed', { count: failed.length, noun: noun(failed.length) }), description: failed.map((f) => f.name).join(', ') });
      }
      setSelected(failed);
    },
    [ediFile, filesOnly, folderId, noun, projectId, setSelected, t],
  );

  const handleMoveToFolder = useCallback(
    (target?: string | null) => {
      return moveAll({ folder: target ?? null }, (count) => t('files.moved-to-folder', { count, noun: noun(count) }));
    },
    [moveAll, noun, t],
  );

  const handleMoveToSpace = useCallback(
    (space: Pick<Project, 'id' | 'name'>) => {
      return moveAll({ folder: null, project: space.id }, (count) => t('files.moved-to-space', { count, noun: noun(count), space: space.name ?? '' }));
    },
    [moveAll, noun, t],
  );

  const handleDeleteFiles = useCallback(() => {
    handleDelete(filesOnly);
    setSelected([]);
  }, [filesOnly, handleDelete, setSelected]);

  return {
    filesOnly,
    hasFiles: filesOnly.length > 0,
    folders,
    isDownloading,
    handleDownloadAsZip,
    handleMoveToFolder,
    handleMoveToSpace,
    handleDeleteFiles,
  };
}
