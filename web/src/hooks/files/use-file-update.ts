import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_FILE } from '../../js/graphql/files';
import type { File as FileRecord } from '../../js/types';
import { findFileInCache, updateFileCache } from '../../utils/cache-update';
import optimisticResponses, { mergedOver } from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export interface EdiFileVariables {
  file: string;
  shared?: boolean;
  /** A folder id, or null for out of every folder. */
  folder?: string | null;
  name?: string;
  project?: string;
}

/** Where a moved file was: callers moving a file pass it along with the change. */
export interface FilePlace {
  project?: string | null;
  folder?: string | null;
  type: 'files';
}

/** Renames, shares or moves a file; the writer moves it between the cached lists at once. */
export function useFileUpdate() {
  const client = useApolloClient();
  const [mutate] = useMutation<{ ediFile: FileRecord }>(EDI_FILE);
  const ediFile = useCallback(
    async ({ variables, context }: { variables: EdiFileVariables; context?: FilePlace }) => {
      const cached = findFileInCache(client, variables.file) ?? {};
      const result = await mutate({
        variables,
        context,
        optimisticResponse: optimisticResponses.ediFile(mergedOver(cached, variables)) as { ediFile: FileRecord },
        update: (cache, { data }) => {
          if (data?.ediFile) updateFileCache(cache, data.ediFile);
        },
      });
      if (result.data?.ediFile) track(EventNames.FILE_UPDATED, { ...variables });
      return result;
    },
    [client, mutate],
  );
  return { ediFile };
}
