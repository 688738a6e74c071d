import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_WALL } from '../../js/graphql/docs';
import type { File as FileRecord, Folder, Project, Wall } from '../../js/types';
import { useDashboardStore, type FolderProcessingAction } from '../../components/stores/dashboard-state';
import { findDocInCache, updateDocCache } from '../../utils/cache-update';
import optimisticResponses, { mergedOver } from '../../utils/optimistic';
import { dispatchToast } from '../../vestrel';
import { useFileCreate } from '../files/use-file-create';
import { useFileUpdate } from '../files/use-file-update';
import { useFolderCreate } from './use-folder-create';
import { useFolderDelete } from './use-folder-delete';
import { folderDocs, folderFiles, subfolders } from './use-folder-contents';

type FolderRef = Pick<Folder, 'id' | 'name' | 'upfolder' | 'project'>;
type Place = { folder: string | null; project?: string };

const parentOf = (folder: FolderRef) => folder.upfolder?.id ?? null;

/**
 * Duplicates and moves whole folders: the API has no folder copy or move, so the client carries the files (and, in
 * a docs folder, the docs) over one by one and re-creates each sub-folder. A copied file is a second record of the
 * same stored object; nothing is uploaded again. One operation at a time.
 */
export function useFolderCopyMove({ projectId, type = 'files' }: { projectId?: string; type?: string }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { setFolder } = useFolderCreate({ projectId, type });
  const { setFile } = useFileCreate();
  const { ediFile } = useFileUpdate();
  const { delFolder } = useFolderDelete({ projectId, type });
  const [moveDoc] = useMutation<{ updateWall: Wall }>(EDI_WALL);
  const [isProcessing, setIsProcessing] = useState(false);
  const running = useRef(false);

  const wrapped = useCallback(
    async (folder: FolderRef, action: FolderProcessingAction, run: () => Promise<void>, done: string, failed: string) => {
      if (running.current) return;
      running.current = true;
      setIsProcessing(true);
      const store = useDashboardStore.getState();
      store.setFolderProcessing(folder.id, action);
      try {
        await run();
        dispatchToast({ variant: 'success', title: t('files.folder-title'), description: done });
      } catch (error) {
        console.error('Folder operation failed:', error);
        dispatchToast({ variant: 'error', title: t('files.folder-title'), description: failed });
      } finally {
        useDashboardStore.getState().setFolderProcessing(folder.id);
        running.current = false;
        setIsProcessing(false);
      }
    },
    [t],
  );

  const createAt = useCallback(
    async (name: string, parent: string | null, project?: string) => {
      const space = project ?? projectId;
      if (!space) throw new Error('Could not create folder');
      const { data } = await setFolder({ variables: { name, project: space, folder: parent, type } });
      const id = data?.setFolder?.id;
      if (!id) throw new Error('Could not create folder');
      return id;
    },
    [projectId, setFolder, type],
  );

  const copyFile = useCallback(
    (file: FileRecord, to: Place) =>
      setFile({
        variables: {
          name: file.name ?? '',
          code: file.code ?? file.id,
          type: file.type ?? '',
          size: file.size ?? 0,
          category: file.category,
          duration: file.duration,
          location: file.location ?? '',
          // The copy shows the same small picture: the thumbnail lies beside the shared object.
          base64: file.base64 || undefined,
          project: to.project ?? projectId,
          folder: to.folder,
        },
      }),
    [projectId, setFile],
  );

  const copyContents = useCallback(
    async (source: string, to: Place & { folder: string }): Promise<void> => {
      for (const file of await folderFiles(client, source)) await copyFile(file, to);
      for (const sub of await subfolders(client, type, projectId, source)) {
        const made = await createAt(sub.name ?? '', to.folder, to.project);
        await copyContents(sub.id, { folder: made, project: to.project });
      }
    },
    [client, copyFile, createAt, projectId, type],
  );

  /** The folder's own id and those of every folder below it. */
  const tree = useCallback(
    async (root: string): Promise<Set<string>> => {
      const ids = new Set([root]);
      for (const sub of await subfolders(client, type, projectId, root)) for (const id of await tree(sub.id)) ids.add(id);
      return ids;
    },
    [client, projectId, type],
  );

  /** Throws unless a folder no longer holds anything: it is only deleted once its contents have left. */
  const checkEmpty = useCallback(
    async (folder: string) => {
      const left =
        (await folderFiles(client, folder)).length +
        (await subfolders(client, type, projectId, folder)).length +
        (type === 'docs' ? (await folderDocs(client, folder)).length : 0);
      if (left) throw new Error(`The folder still holds ${left} items`);
    },
    [client, projectId, type],
  );

  const moveContents = useCallback(
    async (source: string, to: Place & { folder: string }): Promise<void> => {
      const context = { project: projectId, folder: source, type: 'files' as const };
      for (const file of await folderFiles(client, source)) {
        await ediFile({ variables: { file: file.id, folder: to.folder, ...(to.project ? { project: to.project } : {}) }, context });
      }
      if (type === 'docs') {
        for (const doc of await folderDocs(client, source)) {
          const variables = { wall: doc.id, folder: to.folder, ...(to.project ? { project: to.project } : {}) };
          await moveDoc({
            variables,
            context: { project: projectId, folder: source, type: 'docs' },
            optimisticResponse: optimisticResponses.ediDoc(mergedOver(findDocInCache(client, doc.id) ?? doc, variables)) as { updateWall: Wall },
            update: (cache, { data }) => {
              if (data?.updateWall) updateDocCache(cache, data.updateWall);
            },
          });
        }
      }
      for (const sub of await subfolders(client, type, projectId, source)) {
        const made = await createAt(sub.name ?? '', to.folder, to.project);
        await moveContents(sub.id, { folder: made, project: to.project });
        await checkEmpty(sub.id);
        await delFolder(sub);
      }
    },
    [checkEmpty, client, createAt, delFolder, ediFile, moveDoc, projectId, type],
  );

  /** Re-creates the folder at the new place, carries its contents over, and deletes the old one once it is empty. */
  const relocate = useCallback(
    async (folder: FolderRef, parent: string | null, project?: string) => {
      if (parent && (await tree(folder.id)).has(parent)) throw new Error('A folder cannot move into itself');
      const made = await createAt(folder.name ?? '', parent, project);
      await moveContents(folder.id, { folder: made, project });
      await checkEmpty(folder.id);
      await delFolder(folder);
    },
    [checkEmpty, createAt, delFolder, moveContents, tree],
  );

  const duplicateFolder = useCallback(
    (folder: FolderRef) => {
      const name = folder.name ?? '';
      return wrapped(
        folder,
        'duplicating',
        async () => {
          const made = await createAt(t('files.copy-name', { name }), parentOf(folder), folder.project?.id ?? undefined);
          await copyContents(folder.id, { folder: made, project: folder.project?.id ?? undefined });
        },
        t('files.duplicated', { name }),
        t('files.duplicate-failed'),
      );
    },
    [copyContents, createAt, t, wrapped],
  );

  const moveFolderToFolder = useCallback(
    (folder: FolderRef, target?: string | null) => {
      if ((target ?? null) === parentOf(folder)) return Promise.resolve();
      const name = folder.name ?? '';
      return wrapped(folder, 'moving', () => relocate(folder, target ?? null), t('files.moved-folder', { name }), t('files.move-failed'));
    },
    [relocate, t, wrapped],
  );

  const moveFolderToProject = useCallback(
    (folder: FolderRef, space?: Pick<Project, 'id' | 'name'> | null) => {
      if (!space?.id || space.id === (folder.project?.id ?? projectId)) return Promise.resolve();
      const name = folder.name ?? '';
      return wrapped(
        folder,
        'moving',
        () => relocate(folder, null, space.id),
        t('files.moved-folder-to-space', { name, space: space.name ?? '' }),
        t('files.move-failed'),
      );
    },
    [projectId, relocate, t, wrapped],
  );

  return { isProcessing, duplicateFolder, moveFolderToFolder, moveFolderToProject };
}
