import { useCallback, useEffect, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_MEETINGROOM } from '../../../../../js/graphql/meetings';
import { GET_TEAMS } from '../../../../../js/graphql/workspace';
import type { Invited, Meetingroom, Videocall } from '../../../../../js/types';
import { isSignedIn, readUserCookie } from '../../../../../utils/cookies';
import { getExternalInvitationId, saveExternalInvitationId } from '../../../../../utils/helpers/save-external-invitation';
import { EventNames } from '../../../../../utils/tracking/event-names';
import { track } from '../../../../../utils/tracking/tracker';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { DEVICE_FAILURE } from '../../../../stores/meeting/meeting-session';
import { useInvitationActions } from '../hooks/use-invitations';
import { useMeeting } from '../hooks/use-meeting-data';
import { onVideocallChange } from '../hooks/videocall-feed';

/** A room made a moment ago may not be on the server yet: it is asked again this often, this many times. */
export const ROOM_RETRY_MS = 500;
export const ROOM_RETRIES = 10;

type RoomCall = Pick<Videocall, 'id' | 'ambientAnswers' | 'generateReport' | 'shouldRecord' | 'recordingStartedAt' | 'users'>;

/** The call's own settings, copied into the lobby so that a joiner sees what the participants chose. */
function followSettings(call: Partial<RoomCall> | null | undefined): void {
  const store = useMeetingStore.getState();
  if (!call || store.status !== 'preview') return;
  const changes: Record<string, boolean> = {};
  if (typeof call.shouldRecord === 'boolean') changes.joinWithRecording = call.shouldRecord;
  if (typeof call.generateReport === 'boolean') changes.joinWithReport = call.generateReport;
  if (typeof call.ambientAnswers === 'boolean') changes.sessionMeetingAssistantEnabled = call.ambientAnswers;
  useMeetingStore.setState(changes);
}

/** Whether the signed-in user belongs to the team of a room (`teamId`), from the user's teams. */
export function useRoomTeamMember(teamId: string | null | undefined) {
  const signedIn = isSignedIn();
  const { data, loading } = useQuery(GET_TEAMS, { skip: !signedIn });
  const isMember = signedIn && !!teamId && (data?.getTeams ?? []).some((team) => team?.id === teamId);
  return { isMember, loading };
}

/**
 * Who is who on a room's page, and how each joins. Team members join at once; everybody else asks for access
 * and joins with the invitation a participant accepted.
 */
export function useRoomPage(meetingroomId: string) {
  const signedIn = isSignedIn();
  const { joinVideocall, updateVideocall } = useMeeting();
  const { setInvited, loading: requesting } = useInvitationActions({ meetingroomId });
  const [guestName, setGuestName] = useState('');
  const [invitationId, setInvitationId] = useState<string | null>(() => getExternalInvitationId(meetingroomId));
  const [retries, setRetries] = useState(0);
  // The last join failed because a microphone or camera could not start.
  const [devicesFailed, setDevicesFailed] = useState(false);

  const { data, loading, refetch } = useQuery<{ getMeetingroom?: Meetingroom | null }>(GET_MEETINGROOM, {
    variables: { meetingroom: meetingroomId },
    fetchPolicy: 'cache-and-network',
    notifyOnNetworkStatusChange: true,
  });
  const { isMember, loading: teamsLoading } = useRoomTeamMember(data?.getMeetingroom?.team?.id);
  const room = data?.getMeetingroom ?? null;
  const roomCall = (room?.videocall ?? null) as RoomCall | null;

  // A room not found may be one just created: ask again briefly before taking the user for a guest.
  const missing = !loading && !!data && !room;
  useEffect(() => {
    if (!missing || retries >= ROOM_RETRIES) return;
    const timer = setTimeout(() => {
      setRetries((n) => n + 1);
      void refetch().catch(() => undefined);
    }, ROOM_RETRY_MS);
    return () => clearTimeout(timer);
  }, [missing, retries, refetch]);

  // Until the room (or its absence) and the user's teams are known, neither the join button nor the guest form shows.
  const settled = (!!room || (missing && retries >= ROOM_RETRIES)) && (!signedIn || !teamsLoading);
  const inProgress = (roomCall?.users?.length ?? 0) > 0;
  const settingsLocked = !isMember || inProgress;

  useEffect(() => followSettings(roomCall), [roomCall]);
  useEffect(
    () =>
      onVideocallChange((call) => {
        if (call.meetingroom?.id !== meetingroomId) return;
        followSettings(call);
        // A call that started after the page read the room: read the room again.
        if (call.id !== roomCall?.id) void refetch().catch(() => undefined);
      }),
    [meetingroomId, roomCall?.id, refetch],
  );

  /** After the first join into an empty call the lobby's choices become the call's; an ongoing call keeps its own. */
  const applyPreviewSettings = useCallback(
    async (call: Videocall, wasInProgress: boolean) => {
      const me = readUserCookie()?.id;
      if (wasInProgress || (call.users ?? []).some((u) => u?.id && u.id !== me)) return;
      const { joinWithRecording, joinWithReport, sessionMeetingAssistantEnabled } = useMeetingStore.getState();
      try {
        await updateVideocall({
          videocall: call.id,
          shouldRecord: joinWithRecording,
          generateReport: joinWithReport,
          ambientAnswers: sessionMeetingAssistantEnabled,
        });
        if (joinWithRecording) useMeetingStore.getState().setHasStartedRecording(true);
      } catch (error) {
        console.error('Applying the meeting settings failed', error);
      }
    },
    [updateVideocall],
  );

  const enter = useCallback(
    async (variables: { externalUserName?: string; invitation?: string }) => {
      const store = useMeetingStore.getState();
      const wasInProgress = inProgress;
      setDevicesFailed(false);
      store.setStatus('joining');
      try {
        const call = await joinVideocall({ meetingroom: meetingroomId, ...variables });
        if (!call) {
          useMeetingStore.getState().setStatus('preview');
          return;
        }
        const { isAudioEnabled, isVideoEnabled } = useMeetingStore.getState();
        await useMeetingStore.getState().initializeMeeting(call, isAudioEnabled, isVideoEnabled);
        await applyPreviewSettings(call, wasInProgress);
        track(EventNames.MEETING_JOINED);
      } catch (error) {
        console.error('Joining the meeting failed', error);
        if (error instanceof Error && error.message === DEVICE_FAILURE) setDevicesFailed(true);
        useMeetingStore.getState().setStatus('preview');
      }
    },
    [applyPreviewSettings, inProgress, joinVideocall, meetingroomId],
  );

  /** A member's join button, and a signed-in guest's form (with the typed name). */
  const join = useCallback(async () => {
    if (useMeetingStore.getState().status !== 'preview' || !meetingroomId) return;
    if ((!signedIn || !isMember) && !guestName.trim()) return;
    await enter({ externalUserName: guestName.trim() });
  }, [enter, guestName, isMember, meetingroomId, signedIn]);

  /** After a device failure: the camera goes off, and the join is tried again with the microphone alone. */
  const joinWithoutCamera = useCallback(async () => {
    if (useMeetingStore.getState().status !== 'preview') return;
    await useMeetingStore.getState().toggleVideo(false);
    await join();
  }, [join]);

  /** A guest's request: the invitation is kept, so that a reload returns to the waiting room. */
  const requestAccess = useCallback(async () => {
    if (useMeetingStore.getState().status !== 'preview' || !meetingroomId || !guestName.trim()) return;
    try {
      const invitation = await setInvited(guestName.trim());
      if (!invitation?.id) return;
      saveExternalInvitationId(meetingroomId, invitation.id);
      setInvitationId(invitation.id);
    } catch (error) {
      console.error('Asking to join failed', error);
    }
  }, [guestName, meetingroomId, setInvited]);

  /** Admitted: the join names the invitation, and the name is the invitation's (the typed one is gone after a reload). */
  const onJoinApproved = useCallback(
    (invitation: Invited) => void enter({ externalUserName: invitation.name ?? guestName, invitation: invitation.id }),
    [enter, guestName],
  );

  return {
    signedIn,
    isMember,
    settled,
    inProgress,
    settingsLocked,
    guestName,
    setGuestName,
    invitationId,
    requesting,
    join,
    devicesFailed,
    joinWithoutCamera,
    requestAccess,
    onJoinApproved,
  };
}
