import { useTranslation } from 'react-i18next';
import { ButtonIcon, Icon, qvCopyUrl, useClipboard } from '../../../../../vestrel';
import { useMessageSubscription } from '../../../../../hooks/subscriptions';
import { isSignedIn } from '../../../../../utils/cookies';
import { useMeetingStore } from '../../../../stores/meeting-state';
import * as Controls from '../controls';
import { useRecordingLimit } from '../hooks/use-meeting-recording';
import { useMeetingTranscription } from '../hooks/use-meeting-transcription';
import { InvitationNotifications } from '../room/InvitationNotifications';
import { MeetingLayout } from './MeetingLayout';
import { RecordingIndicator } from './RecordingIndicator';
import { TranscriptionOverlay } from './TranscriptionOverlay';

/** What a participant sees in a call: the participants, captions, the recording badge, guests asking in, the controls. */
export default function LiveRoom() {
  const { t } = useTranslation();
  const { copyToClipboard } = useClipboard();
  // The meeting window has no dashboard to keep the messages current; the main window gives their alerts.
  useMessageSubscription({ alerts: false });
  useMeetingTranscription();
  useRecordingLimit();
  const videocall = useMeetingStore((s) => s.videocall);
  const fullscreen = useMeetingStore((s) => s.isFullscreen);
  const conversation = videocall?.project?.id ?? videocall?.task?.id ?? videocall?.privat?.id ?? videocall?.meetingroom?.id;
  if (!videocall || !conversation) return null;
  const room = videocall.meetingroom?.id;

  return (
    <div data-testid="live-room" className="flex h-full min-h-0 w-full flex-col bg-dark">
      <div
        data-testid="stage"
        className="relative min-h-0 flex-1"
        onDoubleClick={() => fullscreen && useMeetingStore.getState().toggleFullscreen()}
      >
        <MeetingLayout />
        <TranscriptionOverlay />
        {room && isSignedIn() && <InvitationNotifications meetingroomId={room} />}
      </div>
      <footer className="grid shrink-0 grid-cols-[1fr_auto_1fr] items-center gap-3 border-t border-primaryBorder bg-primary px-4 py-3">
        <div className="flex items-center">
          <RecordingIndicator />
        </div>
        <div role="toolbar" aria-label={t('meeting_live.controls_label')} className="flex items-center gap-2">
          <Controls.Audio />
          <Controls.Video />
          <Controls.ContentShare />
          <Controls.Ai />
          <Controls.Settings />
          <Controls.Hangup />
        </div>
        <div className="flex items-center justify-end">
          <ButtonIcon
            variant="secondary"
            aria-label={t('meeting_live.copy_meeting_link')}
            title={t('meeting_live.copy_meeting_link')}
            icon={<Icon icon={qvCopyUrl} size="large" />}
            onClick={() => void copyToClipboard(window.location.href, t('meeting_room.meeting_link'))}
          />
        </div>
      </footer>
    </div>
  );
}
