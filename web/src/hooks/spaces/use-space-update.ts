import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { EDI_PROJECT, type EdiProjectVariables } from '../../js/graphql/workspace';
import type { Project } from '../../js/types';
import { updateSpaceCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export function useSpaceUpdate() {
  const [mutate, { loading }] = useMutation(EDI_PROJECT);

  const ediProject = useCallback(
    async ({ variables, optimisticResponse }: { variables: EdiProjectVariables; optimisticResponse?: { ediProject: Project } }) => {
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponse ?? optimisticResponses.ediProject(variables),
        update: (cache, { data }) => updateSpaceCache(cache, data?.ediProject),
      });
      track(EventNames.SPACE_UPDATED, { ...variables });
      return result;
    },
    [mutate],
  );

  return { ediProject, loading };
}
