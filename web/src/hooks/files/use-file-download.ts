import { useCallback } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import { SIGNED_DOWNLOAD_PUBLIC_URL_QUERY } from '../../js/graphql/files';
import type { File as FileRecord } from '../../js/types';
import { saveBlob } from '../../utils/helpers/save-blob';
import type { ZipSource } from '../../utils/helpers/zip-writer';

/** Browsers refuse a burst of downloads: one file after another, this far apart. */
export const DOWNLOAD_GAP_MS = 500;

type Downloadable = Pick<FileRecord, 'id' | 'name' | 'url'>;

/** Where a file's bytes are: a signed download address when the API gives one, else the file's `url`. */
export async function fileAddress(client: ApolloClient, file: Downloadable): Promise<string | null> {
  let address = file.url ?? null;
  if (file.id) {
    try {
      const { data } = await client.query<{ signedDownloadPublicURL?: string | null }>({
        query: SIGNED_DOWNLOAD_PUBLIC_URL_QUERY,
        variables: { file: file.id },
        fetchPolicy: 'no-cache',
        context: { silentError: true },
      });
      if (data?.signedDownloadPublicURL) address = data.signedDownloadPublicURL;
    } catch (error) {
      console.error('Error obtaining signed download URL:', error);
    }
  }
  return address;
}

/** The file's bytes; throws when there is no address or the store does not answer with them. */
export async function fetchFileBlob(client: ApolloClient, file: Downloadable): Promise<Blob> {
  const address = await fileAddress(client, file);
  if (!address) throw new Error(`No address for ${file.name ?? file.id}`);
  const res = await fetch(address);
  if (!res.ok) throw new Error(`Download of ${file.name ?? file.id} failed with status ${res.status}`);
  return res.blob();
}

const wait = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** Downloads files one after another; a file that fails is logged and the next goes on. */
export function useFileDownload() {
  const client = useApolloClient();
  const downloadFiles = useCallback(
    async (files: Downloadable[]) => {
      for (const [i, file] of files.entries()) {
        if (i > 0) await wait(DOWNLOAD_GAP_MS);
        try {
          saveBlob(await fetchFileBlob(client, file), file.name ?? file.id);
        } catch (error) {
          console.error('Error downloading file:', error);
        }
      }
    },
    [client],
  );
  return { downloadFiles };
}

/** Zip sources of files at their folder paths, each read through its download address. */
export function zipSources(client: ApolloClient, entries: { file: Downloadable; folder: string }[]): ZipSource[] {
  return entries.map(({ file, folder }) => ({
    name: file.name ?? file.id,
    folder,
    bytes: async () => new Uint8Array(await (await fetchFileBlob(client, file)).arrayBuffer()),
  }));
}
