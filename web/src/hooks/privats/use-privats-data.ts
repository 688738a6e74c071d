import { useCallback } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_PRIVATS } from '../../js/graphql/lists';
import type { Privat } from '../../js/types';
import { useCurrentUser } from '../users/use-current-user';

const NONE: Privat[] = [];

/** The current user's private conversations, and a finder of the one shared with a given person. */
export function usePrivatsData() {
  const { data, loading, error } = useQuery(GET_PRIVATS, { fetchPolicy: 'cache-first' });
  const { user } = useCurrentUser();
  const me = user?.id;
  const privats = ((data as { getPrivats?: Privat[] | null } | undefined)?.getPrivats ?? NONE) as Privat[];

  const getPrivatIdByUserId = useCallback(
    (userId: string | null | undefined): string | undefined => {
      if (!userId || !me) return undefined;
      return privats.find((p) => p?.users?.some((u) => u?.id === userId))?.id;
    },
    [privats, me],
  );

  return { privats, loading, error, getPrivatIdByUserId };
}
