import type { ApolloCache } from '@apollo/client';
import { GET_PROJECTS } from '../../js/graphql/spaces';
import type { Project } from '../../js/types';

/** A space answer joins the cached space list (once); a deleted one leaves it. */
export function updateSpaceCache(cache: ApolloCache, space: Project | null | undefined): void {
  if (!space?.id) return;
  if (space.deletedAt) {
    removeProjectFromCache(cache, space.id);
    return;
  }
  cache.updateQuery({ query: GET_PROJECTS }, (data: { getProjects?: Project[] | null } | null) => {
    if (!data?.getProjects) return data ?? undefined;
    if (data.getProjects.some((p) => p?.id === space.id)) return data;
    return { getProjects: [...data.getProjects, space] };
  });
}

/** Takes a space out of the cached space list. */
export function removeProjectFromCache(cache: ApolloCache, spaceId: string): void {
  cache.updateQuery({ query: GET_PROJECTS }, (data: { getProjects?: Project[] | null } | null) => {
    if (!data?.getProjects?.some((p) => p?.id === spaceId)) return data ?? undefined;
    return { getProjects: data.getProjects.filter((p) => p?.id !== spaceId) };
  });
}
