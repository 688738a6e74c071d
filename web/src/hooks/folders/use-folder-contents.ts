import { useCallback } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import { GET_FILES, GET_FOLDERS, GET_WALLS } from '../../js/graphql/lists';
import type { File as FileRecord, Folder, Wall } from '../../js/types';
import { ITEMS_PER_PAGE } from '../files/paging';

/** Every item of a paged list, page by page from offset 0 until a page comes back short; read without the cache. */
async function allPages<T>(read: (offset: number) => Promise<T[] | null | undefined>): Promise<T[]> {
  const all: T[] = [];
  for (let offset = 0; ; offset += ITEMS_PER_PAGE) {
    const page = (await read(offset)) ?? [];
    all.push(...page.filter(Boolean));
    if (page.length < ITEMS_PER_PAGE) return all;
  }
}

export function folderFiles(client: ApolloClient, folder: string): Promise<FileRecord[]> {
  return allPages(async (offset) =>
    (
      await client.query<{ getFiles?: FileRecord[] | null }>({
        query: GET_FILES,
        variables: { folder, offset, limit: ITEMS_PER_PAGE },
        fetchPolicy: 'no-cache',
      })
    ).data?.getFiles,
  );
}

export function folderDocs(client: ApolloClient, folder: string): Promise<Wall[]> {
  return allPages(async (offset) =>
    (
      await client.query<{ getWalls?: Wall[] | null }>({
        query: GET_WALLS,
        variables: { folder, offset, limit: ITEMS_PER_PAGE },
        fetchPolicy: 'no-cache',
      })
    ).data?.getWalls,
  );
}

export async function subfolders(client: ApolloClient, type: string, project: string | undefined, folder: string): Promise<Folder[]> {
  const { data } = await client.query<{ getFolders?: Folder[] | null }>({
    query: GET_FOLDERS,
    variables: { type, project, folder },
    fetchPolicy: 'no-cache',
  });
  return (data?.getFolders ?? []).filter(Boolean);
}

/** A folder's whole contents, read fresh from the server. */
export function useFolderContents({ projectId, type = 'files' }: { projectId?: string; type?: string }) {
  const client = useApolloClient();
  const fetchFolderFiles = useCallback((folderId: string) => folderFiles(client, folderId), [client]);
  const fetchSubfolders = useCallback((folderId: string) => subfolders(client, type, projectId, folderId), [client, projectId, type]);
  const fetchFolderDocs = useCallback((folderId: string) => folderDocs(client, folderId), [client]);
  return { fetchFolderFiles, fetchSubfolders, fetchFolderDocs };
}
