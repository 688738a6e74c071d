import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_WALL } from '../../js/graphql/docs';
import type { Wall } from '../../js/types';
import { findDocInCache, updateDocCache } from '../../utils/cache-update';
import optimisticResponses, { mergedOver } from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export interface EdiDocVariables {
  wall: string;
  title?: string;
  /** null clears it (an empty string would be ignored by the server). */
  emoji?: string | null;
  cover?: string | null;
  description?: string;
  shared?: boolean;
  folder?: string | null;
  project?: string;
}

/** Where a moved doc was: callers moving a doc pass it along with the change. */
export interface DocPlace {
  project?: string | null;
  folder?: string | null;
  type: 'docs';
}

/** Renames, shares, decorates or moves a doc; the optimistic doc is the cached one with the change. */
export default function useDocUpdate() {
  const client = useApolloClient();
  const [mutate] = useMutation<{ updateWall: Wall }>(EDI_WALL);
  const ediDoc = useCallback(
    async ({ variables, context }: { variables: EdiDocVariables; context?: DocPlace }) => {
      const cached = findDocInCache(client, variables.wall) ?? {};
      const optimistic = mergedOver(cached, { ...variables, id: variables.wall });
      // A place that does not change keeps the cached one.
      if (variables.folder === undefined) optimistic.folder = (cached as Wall).folder?.id ?? null;
      if (variables.project === undefined) optimistic.project = (cached as Wall).project?.id ?? null;
      try {
        const result = await mutate({
          variables,
          context,
          optimisticResponse: optimisticResponses.ediDoc(optimistic) as { updateWall: Wall },
          update: (cache, { data }) => {
            if (data?.updateWall) updateDocCache(cache, data.updateWall);
          },
        });
        if (result.data?.updateWall) track(EventNames.DOC_UPDATED, { ...variables, description: !!variables.description });
        return result;
      } catch {
        // The transport has shown the error and the optimistic change has rolled back.
        return undefined;
      }
    },
    [client, mutate],
  );
  return { ediDoc };
}
