import { useCallback } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import { SIGNED_UPLOAD_URL_QUERY } from '../../js/graphql/files';
import { uploadToSignedUrl } from '../../js/file-processing';
import { THUMBNAIL_TYPE } from '../../utils/helpers/file-preview';
import { storageRoutes } from '../../utils/helpers/storage-routes';

/** The global uploader's hidden file input, which the files page's drop zone and the story recorder also feed. */
export const UPLOAD_INPUT_ID = 'multiple-file-upload';

export interface StoredUpload {
  /** The thumbnail's route, when it was stored. */
  thumbnailPath?: string;
}

type SignedUpload = { signedUploadURL?: { original?: string | null; thumbnail?: string | null } | null };

/**
 * Sends a file (and its thumbnail, when given) straight to the file store under `route`: the API only signs the
 * route. Resolves null when no address was given or the file's PUT failed; never throws. A failed thumbnail only
 * leaves the answer without `thumbnailPath`.
 */
export async function uploadToStore(
  client: ApolloClient,
  file: Blob,
  thumbnail: Blob | null,
  route: string,
  onProgress?: (percent: number) => void,
): Promise<StoredUpload | null> {
  try {
    const { data } = await client.query<SignedUpload>({
      query: SIGNED_UPLOAD_URL_QUERY,
      variables: { filename: route, filetype: file.type },
      fetchPolicy: 'no-cache',
    });
    const urls = data?.signedUploadURL;
    if (!urls?.original) throw new Error('no upload address');
    const original = uploadToSignedUrl(urls.original, file, file.type, onProgress);
    const small =
      thumbnail && urls.thumbnail
        ? uploadToSignedUrl(urls.thumbnail, thumbnail, THUMBNAIL_TYPE).then(
            () => true,
            () => false,
          )
        : Promise.resolve(false);
    const [, thumbnailStored] = await Promise.all([original, small]);
    return thumbnailStored ? { thumbnailPath: storageRoutes.thumbnail(route) } : {};
  } catch (error) {
    console.error('Error obtaining signed upload URL:', error);
    return null;
  }
}

/** Clicks the global uploader's hidden input, which opens the browser's file chooser. */
export function triggerFileUpload(): void {
  document.getElementById(UPLOAD_INPUT_ID)?.click();
}

/** A file the story recorder marks as a story; the uploads give it the category `story`. */
export type StoryFile = File & { isStory?: boolean };

/** Feeds files to the global uploader's input, as if they were chosen there. */
export function feedGlobalUploader(files: File[]): void {
  const input = document.getElementById(UPLOAD_INPUT_ID) as HTMLInputElement | null;
  if (!input) return;
  const transfer = new DataTransfer();
  files.forEach((f) => transfer.items.add(f));
  input.files = transfer.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
}

/** The upload road every feature shares: signed addresses from the API, bytes straight to the file store. */
export function useFileUploader() {
  const client = useApolloClient();
  const uploadFileToGcs = useCallback(
    (file: Blob, thumbnail: Blob | null, route: string, onProgress?: (percent: number) => void) =>
      uploadToStore(client, file, thumbnail, route, onProgress),
    [client],
  );
  return { uploadFileToGcs, triggerFileUpload };
}
