import type { ApolloClient } from '@apollo/client';
import { SIGNED_UPLOAD_URL_QUERY } from '../../../js/graphql/files';
import { fileUrl, storageRoutes } from '../../../utils/helpers/storage-routes';
import { uploadToUrl } from '../../../utils/helpers/upload-to-url';

/** Space segment of a route made where the address names no space and the editor has none either. */
export const NO_SPACE_SEGMENT = 'none';

/**
 * Where a media block's file lies: `<team>/docs/<space>/<room or temp>/<code>`. The space is the doc's own, else
 * the address's (a doc opened from another space's address still stores under its own space); a draft without a
 * room goes under `temp` (a folder name only: no room is shared by it).
 */
export function editorUploadRoute(p: { teamId?: string | null; addressSpace?: string; editorSpace?: string; roomId?: string; code: string }): string | null {
  return storageRoutes.docMedia(p.teamId, p.editorSpace || p.addressSpace || NO_SPACE_SEGMENT, p.roomId, p.code);
}

export interface EditorUploadDeps {
  /** Signs a PUT for the route (`SignedUploadURL`): resolves its `original` address. */
  sign: (route: string, type: string) => Promise<string>;
  put: (file: File, url: string) => Promise<unknown>;
  /** The block's address for the route. */
  url: (route: string) => string;
}

type SignedUpload = { signedUploadURL?: { original?: string | null } | null };

export function editorUploadDeps(client: ApolloClient): EditorUploadDeps {
  return {
    sign: async (route, type) => {
      const { data } = await client.query<SignedUpload>({
        query: SIGNED_UPLOAD_URL_QUERY,
        variables: { filename: route, filetype: type },
        fetchPolicy: 'no-cache',
      });
      const original = data?.signedUploadURL?.original;
      if (!original) throw new Error('No upload address');
      return original;
    },
    put: uploadToUrl,
    url: fileUrl,
  };
}

/**
 * Uploads a file dropped, pasted or picked in the editor and resolves the block's address (the file CDN base and
 * the route); a refused signature or upload rejects, so the block gets no address. No file record is made.
 */
export async function uploadEditorFile(file: File, route: string | null, deps: EditorUploadDeps): Promise<string> {
  if (!route) throw new Error('No storage route for this upload');
  const original = await deps.sign(route, file.type);
  await deps.put(file, original);
  return deps.url(route);
}
