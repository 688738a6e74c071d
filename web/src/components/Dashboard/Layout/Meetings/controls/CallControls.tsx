import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { qvPhone, qvScreenShare } from '../../../../../vestrel';
import { stop as stopRingtone } from '../../../../../js/sounds';
import { readUserCookie } from '../../../../../utils/cookies';
import { EventNames } from '../../../../../utils/tracking/event-names';
import { track } from '../../../../../utils/tracking/tracker';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useMeetingWindow } from '../call/meeting-window-context';
import { useMeeting } from '../hooks/use-meeting-data';
import { ControlButton, type ControlMode } from './ControlButton';

/** A tab the page did not open cannot close itself: after this long it goes to the sign-in page instead. */
export const CLOSE_FALLBACK_MS = 100;

/** Shares a screen chosen in the window that shows the control, and stops sharing it. */
export function ContentShareControl({ mode = 'toolbar' }: { mode?: ControlMode }) {
  const { t } = useTranslation();
  const shared = useMeetingStore((s) => s.isContentShared);
  const view = useMeetingWindow();
  const toggle = async () => {
    const store = useMeetingStore.getState();
    if (shared) return store.toggleContentShare(false);
    try {
      const stream = await view.navigator.mediaDevices.getDisplayMedia({ video: true, audio: false });
      await store.toggleContentShare(true, stream);
    } catch (error) {
      // A refused request leaves sharing off.
      console.error('Sharing the screen failed', error);
    }
  };
  return (
    <ControlButton
      icon={qvScreenShare}
      mode={mode}
      highlighted={shared}
      testId="control-share-screen"
      label={shared ? t('meeting_live.stop_sharing') : t('meeting_live.share_screen')}
      onClick={() => void toggle()}
    />
  );
}

/** Leaves the call: the server first (ending the recording when the user is the last one in), then the session. */
export function HangupControl({ mode = 'toolbar' }: { mode?: ControlMode }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { updateVideocall } = useMeeting();

  const hangUp = async () => {
    const { videocall, roster, isRecording, leaveMeeting } = useMeetingStore.getState();
    if (!videocall) return;
    const me = readUserCookie()?.id;
    const last = Object.values(roster).every((entry) => entry.externalUserId === me);
    try {
      await updateVideocall({ videocall: videocall.id, leave: true, ...(last && isRecording ? { shouldRecord: false } : {}) });
    } catch (error) {
      console.error('Telling the server about leaving failed', error);
    }
    try {
      await leaveMeeting();
    } catch (error) {
      console.error('Leaving the call failed', error);
    }
    track(EventNames.MEETING_LEFT);
    stopRingtone();
    if (pathname.startsWith('/meetingroom')) {
      window.close();
      setTimeout(() => {
        if (!window.closed) void navigate('/signin');
      }, CLOSE_FALLBACK_MS);
    }
  };

  return <ControlButton icon={qvPhone} mode={mode} danger testId="control-hang-up" label={t('meeting_live.leave_call')} onClick={() => void hangUp()} />;
}
