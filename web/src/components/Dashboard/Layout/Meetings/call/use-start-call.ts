import { useCallback } from 'react';
import type { ChatItemType } from '../../../../../js/types';
import { openMeetingRoom } from '../../../../../hooks/events/event-links';
import { mapChatType } from '../../../../../utils/constants';
import { canCarryCalls } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { offerDefaultBrowser } from '../components/NoCalls';
import { useMeeting, type JoinVideocallVariables } from '../hooks/use-meeting-data';

/** Joining a direct call from this window, which then shows it in the side panel. */
export function useStartCall() {
  const { joinVideocall } = useMeeting();

  /** Joins with microphone and camera on; where this web engine cannot carry calls, offers the default browser. */
  const joinCall = useCallback(
    async (variables: JoinVideocallVariables) => {
      if (!canCarryCalls()) return offerDefaultBrowser();
      try {
        const joined = await joinVideocall(variables);
        if (joined) await useMeetingStore.getState().initializeMeeting(joined, true, true);
      } catch (error) {
        console.error('Joining the call failed', error);
      }
    },
    [joinVideocall],
  );

  /** A conversation's call; a meeting room's opens the room's own window instead. */
  const startCall = useCallback(
    (chat: ChatItemType) => (chat.type === 'meetingroom' ? openMeetingRoom(chat.id) : joinCall({ [mapChatType[chat.type]]: chat.id })),
    [joinCall],
  );

  return { joinCall, startCall };
}
