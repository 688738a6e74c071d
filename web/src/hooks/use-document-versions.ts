import { useCallback, useState } from 'react';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_DOCUMENT_VERSION, GET_DOCUMENT_VERSIONS } from '../js/graphql/docs';
import type { DocumentVersion } from '../components/basics/blocknote/use-version-snapshots';

/** The versions of a body, newest first, and their contents one at a time. */
export function useDocumentVersions({ documentId, skip }: { documentId?: string; skip?: boolean }) {
  const client = useApolloClient();
  const { data, loading, error } = useQuery<{ getDocumentVersions: DocumentVersion[] | null }>(GET_DOCUMENT_VERSIONS, {
    variables: { document: documentId ?? '' },
    skip: skip || !documentId,
    fetchPolicy: 'cache-and-network',
  });
  const [pending, setPending] = useState(0);

  const loadVersionContent = useCallback(
    async (id: string): Promise<string | undefined> => {
      setPending((n) => n + 1);
      try {
        const { data: one } = await client.query<{ getDocumentVersion: { id: string; content: string | null } | null }>({
          query: GET_DOCUMENT_VERSION,
          variables: { id },
        });
        return one?.getDocumentVersion?.content ?? undefined;
      } catch {
        return undefined;
      } finally {
        setPending((n) => n - 1);
      }
    },
    [client],
  );

  return {
    versions: data?.getDocumentVersions ?? [],
    loading,
    loadingContent: pending > 0,
    hasError: !!error,
    loadVersionContent,
  };
}
