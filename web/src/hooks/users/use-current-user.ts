import { useQuery } from '@apollo/client/react';
import { GET_USER } from '../../js/graphql/workspace';
import { getCookie } from '../../utils/cookies';

export type ReadPolicy = 'cache-first' | 'cache-only';

/** The signed-in user; no query at all while the `user` cookie is absent. */
export function useCurrentUser(fetchPolicy: ReadPolicy = 'cache-first') {
  const skip = getCookie('user') === null;
  const { data, loading, refetch } = useQuery(GET_USER, { fetchPolicy, skip });
  return { user: skip ? undefined : (data?.getUser ?? undefined), loadingUser: loading, refetch };
}
