import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_TEAM } from '../../js/graphql/workspace';
import type { Team, User } from '../../js/types';
import type { ReadPolicy } from '../users/use-current-user';
import { useUsers } from '../users/use-users';

/** The current team; before it has loaded it holds only the member list. */
export type CurrentTeam = Partial<Omit<Team, 'invited'>> & { invited: User[] };

/** The current team, whose `invited` is the member list (the assistant included). */
export function useTeamCurrent({ fetchPolicy = 'cache-first', skip = false }: { fetchPolicy?: ReadPolicy; skip?: boolean } = {}) {
  const { data, loading, error } = useQuery(GET_TEAM, { fetchPolicy, skip });
  const { users, loadingUsers } = useUsers({ fetchPolicy, skip });
  const serverTeam = data?.getTeam;
  const team = useMemo<CurrentTeam>(() => ({ ...(serverTeam ?? {}), invited: users }), [serverTeam, users]);
  return { team, users, loading: loading || loadingUsers, error };
}
