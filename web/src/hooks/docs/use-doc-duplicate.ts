import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { DUPLICATE_WORKSPACE } from '../../js/graphql/docs';
import type { Wall } from '../../js/types';
import { updateDocCache } from '../../utils/cache-update';
import optimisticResponses, { generateCuid } from '../../utils/optimistic';

/** Copies a doc; the copy, titled "… copy", shows at once until the server's copy replaces it. */
export default function useDocDuplicate() {
  const [mutate] = useMutation<{ duplicateWorkspace: Wall }>(DUPLICATE_WORKSPACE);
  const duplicateDoc = useCallback(
    (doc: Wall) =>
      mutate({
        variables: { id: doc.id },
        optimisticResponse: optimisticResponses.duplicateDoc({ id: generateCuid() }, doc) as { duplicateWorkspace: Wall },
        update: (cache, { data }) => {
          if (data?.duplicateWorkspace) updateDocCache(cache, data.duplicateWorkspace);
        },
      }),
    [mutate],
  );
  return { duplicateDoc };
}
