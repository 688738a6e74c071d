import { useEffect, useRef, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { SIGNED_DOWNLOAD_PUBLIC_URL_QUERY } from '../../js/graphql/files';
import { normalizePublicAssetUrl, parseFileCoverId } from '../../utils/helpers/file-url';

/** The address a stored cover shows from: a file's signed address, or the value as an address. */
export function useCoverUrl(cover?: string | null) {
  const client = useApolloClient();
  const value = (cover ?? '').trim();
  const fileId = parseFileCoverId(value);
  const direct = !value || fileId || value.startsWith('tessarune-file:') ? null : normalizePublicAssetUrl(value);
  const [signed, setSigned] = useState<{ for: string; url: string | null } | null>(null);
  // Only the newest request may answer: a late answer for an earlier cover is dropped.
  const latest = useRef(0);

  useEffect(() => {
    if (!fileId) return;
    const ticket = ++latest.current;
    client
      .query<{ signedDownloadPublicURL?: string | null }>({ query: SIGNED_DOWNLOAD_PUBLIC_URL_QUERY, variables: { file: fileId }, fetchPolicy: 'no-cache', context: { silentError: true } })
      .then(
        ({ data }) => ticket === latest.current && setSigned({ for: value, url: data?.signedDownloadPublicURL || null }),
        () => ticket === latest.current && setSigned({ for: value, url: null }),
      );
  }, [client, fileId, value]);

  if (!value) return { url: null, loading: false };
  if (!fileId) return { url: direct, loading: false };
  const answered = signed?.for === value;
  return { url: answered ? signed!.url : null, loading: !answered };
}
