import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_FOLDER } from '../../js/graphql/files';
import type { Folder } from '../../js/types';
import { findFolderInCache, updateFolderCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

/** Renames a folder. */
export function useFolderUpdate() {
  const client = useApolloClient();
  const [mutate] = useMutation<{ ediFolder: Folder }>(EDI_FOLDER);
  const ediFolder = useCallback(
    async ({ variables }: { variables: { name: string; folder: string } }) => {
      const cached = findFolderInCache(client, variables.folder);
      const result = await mutate({
        variables,
        ...(cached
          ? { optimisticResponse: { ediFolder: { ...cached, __typename: 'Folder', id: variables.folder, name: variables.name } as Folder } }
          : {}),
        update: (cache, { data }) => {
          if (data?.ediFolder) updateFolderCache(cache, data.ediFolder);
        },
      });
      if (result.data?.ediFolder) track(EventNames.FOLDER_UPDATED, { ...variables });
      return result;
    },
    [client, mutate],
  );
  const updateFolder = useCallback((folder: string, name: string) => ediFolder({ variables: { folder, name } }), [ediFolder]);
  return { ediFolder, updateFolder };
}
