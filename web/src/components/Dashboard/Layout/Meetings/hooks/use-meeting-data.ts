import { useCallback, useEffect, useMemo } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient, useMutation, useQuery } from '@apollo/client/react';
import { GET_VIDEOCALLS } from '../../../../../js/graphql/lists';
import { JOIN_VIDEOCALL, LEAVE_VIDEOCALL, UPDATE_VIDEOCALL } from '../../../../../js/graphql/meetings';
import type { User, Videocall } from '../../../../../js/types';
import { videocallData } from '../../../../../js/types/field-lists';
import { updateVideocallCache } from '../../../../../utils/cache-update';
import { isSignedIn } from '../../../../../utils/cookies';
import optimisticResponses from '../../../../../utils/optimistic';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { useUsers } from '../../../../../hooks/users/use-users';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { followVideocalls, mirrorVideocall } from './videocall-feed';

/** Exactly one of the ids names what to join; a guest adds its invitation and its name. */
export interface JoinVideocallVariables {
  privat?: string;
  project?: string;
  task?: string;
  meetingroom?: string;
  videocall?: string;
  externalUserName?: string;
  /** A guest's accepted invitation to the room. */
  invitation?: string;
}

export interface UpdateVideocallVariables {
  videocall: string;
  ambientAnswers?: boolean;
  generateReport?: boolean;
  shouldRecord?: boolean;
  leave?: boolean;
}

export type ResolvedVideocall = Omit<Videocall, 'users'> & { users: User[] };

const NONE: Videocall[] = [];

/** A guest has no session: it names itself by the attendee of the call it is in. */
function attendeeCredentials(videocall: string) {
  const call = useMeetingStore.getState().videocall;
  if (call?.id !== videocall || !call.attendee?.attendeeId || !call.attendee.joinToken) return {};
  return { attendee: call.attendee.attendeeId, joinToken: call.attendee.joinToken };
}

/** The cached call with its relations as records, what an optimistic answer is built from. */
function cachedCall(client: ApolloClient, id: string): Videocall | null {
  try {
    return client.readFragment<Videocall>({ id: client.cache.identify({ __typename: 'Videocall', id }), fragment: videocallData, optimistic: true });
  } catch {
    return null;
  }
}

/** The signed-in user's direct calls, live, and the join, leave and update of calls. */
export function useMeeting() {
  const client = useApolloClient();
  const signedIn = isSignedIn();
  // Read from the cache only: the workspace has them already, and a meeting room's page does not load them.
  const { user } = useCurrentUser('cache-only');
  const { resolveUsers } = useUsers({ fetchPolicy: 'cache-only', skip: !signedIn });
  const { data, loading } = useQuery<{ getVideocalls?: Videocall[] | null }>(GET_VIDEOCALLS, { skip: !signedIn });

  useEffect(() => (signedIn ? followVideocalls(client) : undefined), [client, signedIn]);

  const raw = signedIn ? (data?.getVideocalls ?? NONE) : NONE;
  // The side panel's calls: with somebody in them, and not a meeting room's.
  const videocalls = useMemo<ResolvedVideocall[]>(
    () =>
      raw
        .filter((call) => call && !call.meetingroom?.id)
        .map((call) => ({ ...call, users: resolveUsers(call.users) }))
        .filter((call) => call.users.length > 0),
    [raw, resolveUsers],
  );

  const [joinMutation, { loading: joinVideocallLoading }] = useMutation<{ joinVideocall: Videocall | null }>(JOIN_VIDEOCALL);
  const [leaveMutation, { loading: leaveVideocallLoading }] = useMutation<{ leaveVideocall: Videocall | null }>(LEAVE_VIDEOCALL);
  const [updateMutation, { loading: updateVideocallLoading }] = useMutation<{ updateVideocall: Videocall | null }>(UPDATE_VIDEOCALL);

  const me = useMemo(
    () => (user ? { id: user.id, firstname: user.firstname, lastname: user.lastname, profileImg: user.profileImg } : null),
    [user],
  );

  /** Joins and answers the call joined (with this participant's attendee), or none. */
  const joinVideocall = useCallback(
    async (variables: JoinVideocallVariables): Promise<Videocall | null> => {
      const writes = isSignedIn();
      const { data: result } = await joinMutation({
        variables,
        // A guest's joins leave the cache as it was.
        fetchPolicy: writes ? undefined : 'no-cache',
        optimisticResponse: writes ? (optimisticResponses.joinVideocall(variables, me) as { joinVideocall: Videocall }) : undefined,
        update: writes ? (cache, { data: joined }) => joined?.joinVideocall && updateVideocallCache(cache, joined.joinVideocall) : undefined,
      });
      return result?.joinVideocall ?? null;
    },
    [joinMutation, me],
  );

  const leaveVideocall = useCallback(
    async (videocall: string): Promise<Videocall | null> => {
      const writes = isSignedIn();
      const cached = writes ? (cachedCall(client, videocall) ?? {}) : {};
      const { data: result } = await leaveMutation({
        variables: { videocall },
        fetchPolicy: writes ? undefined : 'no-cache',
        optimisticResponse: writes
          ? (optimisticResponses.leaveVideocall({ videocall }, cached, me) as { leaveVideocall: Videocall })
          : undefined,
        update: writes ? (cache, { data: left }) => left?.leaveVideocall && updateVideocallCache(cache, left.leaveVideocall) : undefined,
      });
      return result?.leaveVideocall ?? null;
    },
    [client, leaveMutation, me],
  );

  const updateVideocall = useCallback(
    async (variables: UpdateVideocallVariables): Promise<Videocall | null> => {
      const { data: result } = await updateMutation({
        variables: { ...variables, ...attendeeCredentials(variables.videocall) },
        fetchPolicy: isSignedIn() ? undefined : 'no-cache',
      });
      const call = result?.updateVideocall ?? null;
      if (call && isSignedIn()) updateVideocallCache(client, call);
      mirrorVideocall(call);
      return call;
    },
    [client, updateMutation],
  );

  return {
    loading: signedIn && loading,
    videocalls,
    joinVideocall,
    joinVideocallLoading,
    leaveVideocall,
    leaveVideocallLoading,
    updateVideocall,
    updateVideocallLoading,
  };
}
