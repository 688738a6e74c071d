import { useCallback } from 'react';
import type { ApolloCache } from '@apollo/client';
import { useMutation } from '@apollo/client/react';
import { GET_PROJECTS, UPDATE_SPACE_POSITION } from '../../js/graphql/spaces';
import type { Project } from '../../js/types';

/** Gives the cached space its new position in the list of spaces, so the list reorders. */
export function writeSpacePosition(cache: ApolloCache, id: string, position: number): void {
  cache.updateQuery<{ getProjects?: Project[] | null }>({ query: GET_PROJECTS }, (data) => {
    if (!data?.getProjects) return data;
    return { ...data, getProjects: data.getProjects.map((p) => (p?.id === id ? { ...p, position } : p)) };
  });
}

/** Moves a space in the list at once; a refusal takes the optimistic order back (the data layer shows why). */
export function useSpacePosition() {
  const [mutate] = useMutation(UPDATE_SPACE_POSITION);
  const updateSpacePosition = useCallback(
    async (project: string, position: number) => {
      try {
        await mutate({
          variables: { project, position },
          optimisticResponse: { updateSpacePosition: true },
          update: (cache) => writeSpacePosition(cache, project, position),
        });
        return true;
      } catch {
        return false;
      }
    },
    [mutate],
  );
  return { updateSpacePosition };
}
