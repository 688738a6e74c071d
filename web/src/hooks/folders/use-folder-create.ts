import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { GET_FOLDERS } from '../../js/graphql/lists';
import { SET_FOLDER } from '../../js/graphql/files';
import type { Folder } from '../../js/types';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export interface SetFolderVariables {
  name: string;
  project: string;
  task?: string;
  level?: number;
  folder?: string | null;
  type?: string;
}

type FoldersData = { getFolders?: Folder[] | null };

/** The variables of a place's folder list, as the folder list asks for it. */
export const folderListVariables = (type: string, project: string, folder?: string | null) => ({ type, project, folder: folder ?? undefined });

/** Creates a folder; it shows first in the cached folder list of its kind, space and parent. */
export function useFolderCreate({ projectId, folderId, type = 'files' }: { projectId?: string; folderId?: string; type?: string } = {}) {
  const [mutate] = useMutation<{ setFolder: Folder }>(SET_FOLDER);
  const setFolder = useCallback(
    async ({ variables }: { variables: SetFolderVariables }) => {
      const result = await mutate({
        variables,
        update: (cache, { data }) => {
          const folder = data?.setFolder;
          if (!folder) return;
          cache.updateQuery<FoldersData>(
            { query: GET_FOLDERS, variables: folderListVariables(variables.type ?? 'files', variables.project, variables.folder) },
            (prev) => (prev?.getFolders ? { getFolders: [folder, ...prev.getFolders.filter((f) => f?.id !== folder.id)] } : prev),
          );
        },
      });
      if (result.data?.setFolder) track(EventNames.FOLDER_CREATED, { ...variables });
      return result;
    },
    [mutate],
  );
  const createFolder = useCallback(
    (name: string) => (projectId ? setFolder({ variables: { name, project: projectId, folder: folderId, type } }) : undefined),
    [folderId, projectId, setFolder, type],
  );
  return { setFolder, createFolder };
}
