import { useCallback, useState, type ChangeEvent, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord, Task } from '../../../../../js/types';
import { useFileCreate } from '../../../../../hooks/files/use-file-create';
import { useFileDelete } from '../../../../../hooks/files/use-file-delete';
import { useFileUploader } from '../../../../../hooks/files/use-file-uploader';
import { useTeamCurrent } from '../../../../../hooks/teams/use-team-current';
import type { TaskChange } from '../../../../../hooks/tasks/task-change';
import { generateFilePreview, retype } from '../../../../../utils/helpers/file-preview';
import { storageRoutes } from '../../../../../utils/helpers/storage-routes';
import { uuidV4 } from '../../../../../utils/optimistic';
import { showToast } from '../../../../../vestrel';

type TaskFiles = Pick<Task, 'id' | 'files'>;

/**
 * Uploads, attaches and removes a task's files. Each file goes to the store first and is recorded only once stored;
 * a batch attaches every file that made it and reports each one that did not.
 */
export function useUploadFile(edit: (change: TaskChange) => void, spaceId: string | null | undefined, task: TaskFiles, saved = true) {
  const { t } = useTranslation();
  const { team } = useTeamCurrent();
  const { uploadFileToGcs } = useFileUploader();
  const { setFile } = useFileCreate();
  const { delFile } = useFileDelete();
  const [onDrag, setOnDrag] = useState(false);

  /** One file stored and recorded; null when either step failed (then nothing is recorded). */
  const store = useCallback(
    async (file: File): Promise<FileRecord | null> => {
      const location = storageRoutes.files(team.id, spaceId, uuidV4());
      if (!location || !spaceId) return null;
      const preview = await generateFilePreview(file);
      const stored = await uploadFileToGcs(retype(file, preview.type), preview.thumbnail, location);
      if (!stored) return null;
      try {
        const { data } = await setFile({
          variables: {
            category: preview.category,
            duration: preview.duration,
            location,
            name: file.name,
            // A task not created yet gets its files with its creation.
            task: saved ? task.id : null,
            code: uuidV4(),
            type: file.type,
            size: file.size,
            base64: stored.thumbnailPath,
            project: spaceId,
          },
        });
        return data?.setFile ?? null;
      } catch (error) {
        console.error('Failed to save file:', error);
        return null;
      }
    },
    [team.id, spaceId, task.id, saved, uploadFileToGcs, setFile],
  );

  const uploadFile = useCallback(
    async (files: File[]) => {
      if (!files.length) return;
      const results = await Promise.all(files.map(store));
      files.forEach((file, i) => {
        if (!results[i]) showToast({ variant: 'error', title: t('files.upload-failed'), description: file.name });
      });
      const added = results.filter((r): r is FileRecord => !!r);
      if (added.length) edit({ files: [...(task.files ?? []).filter(Boolean), ...added] });
    },
    [store, edit, task.files, t],
  );

  const onChange = useCallback(
    (event: ChangeEvent<HTMLInputElement>) => {
      const files = Array.from(event.target.files ?? []);
      event.target.value = '';
      void uploadFile(files);
    },
    [uploadFile],
  );

  const stop = (e: DragEvent) => {
    e.preventDefault();
    e.stopPropagation();
  };
  const onDragOver = useCallback((e: DragEvent) => stop(e), []);
  const onDragEnter = useCallback((e: DragEvent) => {
    stop(e);
    setOnDrag(true);
  }, []);
  const onDragLeave = useCallback((e: DragEvent) => {
    stop(e);
    setOnDrag(false);
  }, []);
  const onDrop = useCallback(
    (e: DragEvent) => {
      stop(e);
      setOnDrag(false);
      void uploadFile(Array.from(e.dataTransfer.files ?? []));
    },
    [uploadFile],
  );

  const deleteFile = useCallback(
    async (file: Pick<FileRecord, 'id' | 'size'>) => {
      const result = await delFile(file).catch(() => undefined);
      if (result?.data?.delFile) edit({ files: (task.files ?? []).filter((f) => f && f.id !== file.id) });
    },
    [delFile, edit, task.files],
  );

  return { onDrop, onDragOver, onDragEnter, onDragLeave, onChange, deleteFile, onDrag, uploadFile };
}
