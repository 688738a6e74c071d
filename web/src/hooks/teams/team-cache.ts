import type { ApolloCache } from '@apollo/client';
import { GET_TEAMS } from '../../js/graphql/workspace';
import type { Team } from '../../js/types';

/**
 * Keeps the cached team list in step with a team answer: a team the user
 * belongs to is listed, one the user has left is taken out. The record itself
 * is refreshed by normalisation.
 */
export function updateTeamCache(cache: ApolloCache, team: Team | null | undefined, userId?: string | null): void {
  if (!team?.id) return;
  const isMember = !userId || !Array.isArray(team.users) || team.users.some((u) => u?.id === userId);
  cache.updateQuery({ query: GET_TEAMS }, (data) => {
    if (!data?.getTeams) return data;
    const listed = data.getTeams.some((t) => t?.id === team.id);
    if (isMember && !listed) return { getTeams: [...data.getTeams, team] };
    if (!isMember && listed) return { getTeams: data.getTeams.filter((t) => t?.id !== team.id) };
    return data;
  });
}
