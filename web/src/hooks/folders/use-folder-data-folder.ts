import { useQuery } from '@apollo/client/react';
import { GET_FOLDER } from '../../js/graphql/files';
import type { Folder } from '../../js/types';
import { useParams } from '../use-params-wrapper';

/** Folder kinds: docs folders hold docs, files folders hold files. */
export const FOLDER_KINDS = ['files', 'docs'] as const;
export type FolderKind = (typeof FOLDER_KINDS)[number];
export const isFolderKind = (v: unknown): v is FolderKind => FOLDER_KINDS.includes(v as FolderKind);

/** One folder, on the files and docs sections only. */
export function useFolderDataFolder(folderId?: string | null) {
  const { category } = useParams();
  const { data, loading, error, refetch } = useQuery<{ getFolder?: Folder | null }>(GET_FOLDER, {
    variables: { folder: folderId },
    skip: !folderId || !isFolderKind(category),
  });
  return { folder: data?.getFolder ?? undefined, loading, error, refetch };
}
