import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType } from '../../../../../js/types';
import { openMeetingRoom } from '../../../../../hooks/events/event-links';
import { mapChatType } from '../../../../../utils/constants';
import { canCarryCalls } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { DEVICE_FAILURE } from '../../../../stores/meeting/meeting-session';
import { showToast } from '../../../../../vestrel';
import { offerDefaultBrowser } from '../components/NoCalls';
import { useMeeting, type JoinVideocallVariables } from '../hooks/use-meeting-data';

/** The conversation a direct call belongs to: a space, a task or a private conversation. */
export interface CallPlace {
  project?: string | null;
  task?: string | null;
  privat?: string | null;
}

/** Where a direct call is joined in a browser: its conversation's page (a space's own page, else the chat's). */
export function callPageAddress(place: CallPlace): string {
  const { origin } = window.location;
  if (place.project) return `${origin}/${place.project}`;
  const chat = place.task ?? place.privat;
  return chat ? `${origin}/chats/${chat}` : window.location.href;
}

/** Joining a direct call from this window, which then shows it in the side panel. */
export function useStartCall() {
  const { t } = useTranslation();
  const { joinVideocall } = useMeeting();

  /**
   * Joins with microphone and camera on; where this web engine cannot carry calls, offers the call's conversation in
   * the default browser. `place` names it when the variables name only the call.
   */
  const joinCall = useCallback(
    async (variables: JoinVideocallVariables, place: CallPlace = variables) => {
      if (!canCarryCalls()) return offerDefaultBrowser(callPageAddress(place));
      try {
        const joined = await joinVideocall(variables);
        if (joined) await useMeetingStore.getState().initializeMeeting(joined, true, true);
      } catch (error) {
        console.error('Joining the call failed', error);
        // A microphone or camera that cannot start: said, not only logged.
        if (error instanceof Error && error.message === DEVICE_FAILURE) showToast({ variant: 'error', title: t('meeting_room.devices_failed') });
      }
    },
    [joinVideocall, t],
  );

  /** A conversation's call; a meeting room's opens the room's own window instead. */
  const startCall = useCallback(
    (chat: ChatItemType) => (chat.type === 'meetingroom' ? openMeetingRoom(chat.id) : joinCall({ [mapChatType[chat.type]]: chat.id })),
    [joinCall],
  );

  return { joinCall, startCall };
}
