import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { SET_FILE } from '../../js/graphql/files';
import type { File as FileRecord } from '../../js/types';
import { updateFileCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export interface SetFileVariables {
  name: string;
  code: string;
  type: string;
  size: number;
  /** The storage route the bytes were sent to. */
  location: string;
  folder?: string | null;
  duration?: number | null;
  /** The thumbnail's route. */
  base64?: string | null;
  category?: string | null;
  project?: string | null;
  task?: string | null;
  privat?: string | null;
  freelancer?: string | null;
}

/** Registers a stored file; the answer joins the cached lists through the file writer. */
export function useFileCreate() {
  const [mutate] = useMutation<{ setFile: FileRecord }>(SET_FILE);
  const setFile = useCallback(
    async ({ variables }: { variables: SetFileVariables }) => {
      const result = await mutate({
        variables,
        update: (cache, { data }) => {
          if (data?.setFile) updateFileCache(cache, data.setFile);
        },
      });
      if (result.data?.setFile) track(EventNames.FILE_UPLOADED, { ...variables });
      return result;
    },
    [mutate],
  );
  return { setFile };
}
