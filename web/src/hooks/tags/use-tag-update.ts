import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_TAG, type EdiTagVariables } from '../../js/graphql/tags';
import type { Tag } from '../../js/types';
import { findTagInCache, updateTagCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';

/** Renames, recolours or fills a tag or list; shown at once, then the server's answer. */
export function useTagUpdate({ projectId }: { projectId?: string | null } = {}) {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(EDI_TAG, { errorPolicy: 'all' });

  const ediTag = useCallback(
    (variables: EdiTagVariables) => {
      const cached = findTagInCache(client, variables.id) ?? undefined;
      return mutate({
        variables,
        optimisticResponse: optimisticResponses.ediTag(variables, cached ?? {}) as { ediTag: Tag },
        update: (cache, { data }) => {
          if (data?.ediTag) updateTagCache(cache, data.ediTag, projectId);
        },
      });
    },
    [client, mutate, projectId],
  );

  return { ediTag, loading };
}
