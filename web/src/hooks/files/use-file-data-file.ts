import { useMemo } from 'react';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_FILE } from '../../js/graphql/files';
import type { File as FileRecord } from '../../js/types';
import { findFileInCache } from '../../utils/cache-update';

/** One file: the cached record when there is one, else asked for. */
export function useFileDataFile({ fileId }: { fileId?: string | null }) {
  const client = useApolloClient();
  const cached = useMemo(() => (fileId ? (findFileInCache(client, fileId) as FileRecord | null) : null), [client, fileId]);
  const { data, loading, error, refetch } = useQuery<{ getFile?: FileRecord | null }>(GET_FILE, {
    variables: { file: fileId },
    skip: !fileId || !!cached,
  });
  const file = data?.getFile ?? cached ?? undefined;
  return { file, loading: loading && !file, error, refetch };
}
