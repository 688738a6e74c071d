import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import type { File as FileRecord, Folder } from '../../js/types';
import { saveBlob } from '../../utils/helpers/save-blob';
import { buildZip } from '../../utils/helpers/zip-writer';
import { folderZipName } from '../../utils/helpers/zip-entries';
import { dispatchToast } from '../../vestrel';
import { zipSources } from '../files/use-file-download';
import { folderFiles, subfolders } from './use-folder-contents';

export type FolderEntry = { file: FileRecord; folder: string };

/** A folder's files depth first: its own with an empty path, then each sub-folder's under `name/`, nested. */
export async function folderEntries(client: ApolloClient, type: string, project: string | undefined, folder: string, path = ''): Promise<FolderEntry[]> {
  const entries: FolderEntry[] = (await folderFiles(client, folder)).map((file) => ({ file, folder: path }));
  for (const sub of await subfolders(client, type, project, folder)) {
    entries.push(...(await folderEntries(client, type, project, sub.id, `${path}${sub.name ?? ''}/`)));
  }
  return entries;
}

/** Downloads a whole folder tree as one zip archive named after the folder. One at a time. */
export function useFolderDownload({ projectId, type = 'files' }: { projectId?: string; type?: string }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const [isDownloading, setIsDownloading] = useState(false);
  const running = useRef(false);

  const downloadFolder = useCallback(
    async (folder: Pick<Folder, 'id' | 'name'>) => {
      if (running.current) return;
      running.current = true;
      setIsDownloading(true);
      const name = folder.name ?? '';
      try {
        const entries = await folderEntries(client, type, projectId, folder.id);
        if (!entries.length) {
          dispatchToast({ variant: 'info', title: t('general.download'), description: t('files.folder-empty') });
          return;
        }
        // Only a folder with something in it is prepared: an empty one says so alone.
        dispatchToast({ variant: 'info', title: t('general.download'), description: t('files.preparing-folder', { name }) });
        const { blob } = await buildZip(zipSources(client, entries));
        if (!blob) {
          dispatchToast({ variant: 'error', title: t('files.download-failed'), description: t('files.zip-empty') });
          return;
        }
        saveBlob(blob, folderZipName(name));
        dispatchToast({ variant: 'success', title: t('general.download'), description: t('files.downloaded-folder', { name }) });
      } catch (error) {
        console.error('Error downloading folder:', error);
        dispatchToast({ variant: 'error', title: t('files.download-failed'), description: t('files.folder-download-failed') });
      } finally {
        running.current = false;
        setIsDownloading(false);
      }
    },
    [client, projectId, t, type],
  );

  return { downloadFolder, isDownloading };
}
