import { useCallback, useMemo, useRef } from 'react';
import { useMutation, useQuery, useSubscription } from '@apollo/client/react';
import { EDI_INVITED, GET_INVITED, SET_INVITED, SUB_INVITED } from '../../../../../js/graphql/meetings';
import type { Invited } from '../../../../../js/types';
import { updateInvitedCache } from '../../../../../utils/cache-update';

const NONE: Invited[] = [];

/**
 * A room's invitations split by state. A member reads them all; a guest names the invitation it holds
 * (`invitationId`) and reads only that one.
 */
export function useInvitationData({
  meetingroomId,
  skip = false,
  invitationId,
  pollInterval,
}: {
  meetingroomId?: string | null;
  skip?: boolean;
  invitationId?: string | null;
  pollInterval?: number;
}) {
  const { data, loading, refetch } = useQuery<{ getInvited?: Invited[] | null }>(GET_INVITED, {
    variables: { meetingroom: meetingroomId ?? '', ...(invitationId ? { invitation: invitationId } : {}) },
    fetchPolicy: 'cache-and-network',
    skip: skip || !meetingroomId,
    pollInterval,
  });
  const invitedUsers = useMemo(() => (data?.getInvited ?? NONE).filter(Boolean), [data]);
  const byState = useMemo(
    () => ({
      pendingUsers: invitedUsers.filter((i) => i.state === 'pending'),
      acceptedUsers: invitedUsers.filter((i) => i.state === 'accepted'),
      rejectedUsers: invitedUsers.filter((i) => i.state === 'rejected'),
    }),
    [invitedUsers],
  );
  return { invitedUsers, ...byState, loading, refetch };
}

/** Asking for access (a guest) and answering a request (a member of the room's team). */
export function useInvitationActions({ meetingroomId }: { meetingroomId?: string | null }) {
  const [setMutation, { loading: setting }] = useMutation<{ setInvited: Invited | null }>(SET_INVITED);
  const [ediMutation, { loading: answering }] = useMutation<{ ediInvited: Invited | null }>(EDI_INVITED);

  const setInvited = useCallback(
    async (name: string): Promise<Invited | null> => {
      if (!meetingroomId) return null;
      const { data } = await setMutation({ variables: { meetingroom: meetingroomId, name } });
      return data?.setInvited ?? null;
    },
    [meetingroomId, setMutation],
  );

  const answer = useCallback(
    async (id: string, state: 'accepted' | 'rejected'): Promise<Invited | null> => {
      const { data } = await ediMutation({
        variables: { id, state },
        optimisticResponse: { ediInvited: { __typename: 'Invited', id, state, name: '', createdAt: new Date().toISOString() } },
        update: (cache, { data: answered }) => {
          if (meetingroomId && answered?.ediInvited) updateInvitedCache(cache, meetingroomId, answered.ediInvited);
        },
      });
      return data?.ediInvited ?? null;
    },
    [meetingroomId, ediMutation],
  );

  const acceptInvitation = useCallback((id: string) => answer(id, 'accepted'), [answer]);
  const rejectInvitation = useCallback((id: string) => answer(id, 'rejected'), [answer]);

  return { setInvited, acceptInvitation, rejectInvitation, loading: setting || answering };
}

/** Each new or changed request to join the room, as the server pushes it to the room's team. */
export function useInvitationSubscription({
  meetingroomId,
  skip = false,
  onInvitationUpdate,
}: {
  meetingroomId?: string | null;
  skip?: boolean;
  onInvitationUpdate?: (invitation: Invited) => void;
}) {
  const latest = useRef(onInvitationUpdate);
  latest.current = onInvitationUpdate;
  useSubscription<{ subInvited: Invited | null }>(SUB_INVITED, {
    variables: { meetingroom: meetingroomId ?? '' },
    skip: skip || !meetingroomId,
    onData: ({ data }) => {
      const invitation = data.data?.subInvited;
      if (invitation?.id) latest.current?.(invitation);
    },
    onError: () => undefined,
  });
}
