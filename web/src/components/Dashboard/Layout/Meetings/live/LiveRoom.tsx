import { lazy, Suspense, useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { ButtonIcon, Icon, qvChat, qvCopyUrl, useClipboard } from '../../../../../vestrel';
import { useChatData } from '../../../../../hooks/chats/use-chat-data';
import { GET_MEETINGROOM } from '../../../../../js/graphql/meetings';
import type { Meetingroom } from '../../../../../js/types';
import { useMessageSubscription } from '../../../../../hooks/subscriptions';
import { isSignedIn } from '../../../../../utils/cookies';
import { lazyWithRetry } from '../../../../../utils/lazy-with-retry';
import { useAiBarStore } from '../../../../stores/ai-bar-state';
import { useMeetingStore } from '../../../../stores/meeting-state';
import * as Controls from '../controls';
import { useRecordingLimit } from '../hooks/use-meeting-recording';
import { useMeetingTranscription } from '../hooks/use-meeting-transcription';
import { GalleryHost } from '../../../Modal/Gallery/GalleryHost';
import { InvitationNotifications } from '../room/InvitationNotifications';
import { useRoomTeamMember } from '../room/use-room-page';
import { useLivePanelState, type LivePanel } from './live-panel';
import { MeetingLayout } from './MeetingLayout';
import { RecordingIndicator } from './RecordingIndicator';
import { TranscriptionOverlay } from './TranscriptionOverlay';

const Chat = lazy(lazyWithRetry(() => import('../../../Chat/Chat')));
const AiBar = lazy(lazyWithRetry(() => import('../../AiBar/AiBar')));

/** The chat button: the call's chat opened and closed; while closed, the meeting room's unread count. */
function ChatButton({ panel, meetingroom }: { panel: LivePanel; meetingroom?: string | null }) {
  const { t } = useTranslation();
  const { chat } = useChatData(meetingroom);
  const open = panel.view === 'chat';
  const unread = !panel.view ? (chat?.unread ?? 0) : 0;
  const label = open ? t('meeting_live.hide_chat') : t('meeting_live.open_chat');
  return (
    <span className="relative">
      <ButtonIcon
        variant="secondary"
        aria-label={label}
        aria-pressed={open}
        title={label}
        data-testid="live-chat-toggle"
        icon={<Icon icon={qvChat} size="large" />}
        onClick={panel.toggleChat}
      />
      {unread > 0 && (
        <span data-testid="live-chat-unread" className="absolute -top-1 -right-1 min-w-4 rounded-full bg-red px-1 text-center text-[10px] leading-4 font-semibold text-white">
          {unread}
        </span>
      )}
    </span>
  );
}

/**
 * Guests asking in, for the members of the room's team: they alone hear of the requests and answer them. A signed-in
 * user of another team is in the call as a guest and asks for none of it.
 */
function RoomAdmissions({ meetingroomId }: { meetingroomId: string }) {
  const { data } = useQuery<{ getMeetingroom?: Meetingroom | null }>(GET_MEETINGROOM, { variables: { meetingroom: meetingroomId } });
  const { isMember } = useRoomTeamMember(data?.getMeetingroom?.team?.id);
  return isMember ? <InvitationNotifications meetingroomId={meetingroomId} /> : null;
}

/** What a participant sees in a call: the participants, captions, the recording badge, guests asking in, the AI bar, the chat beside and the controls. */
export default function LiveRoom() {
  const { t } = useTranslation();
  const { copyToClipboard } = useClipboard();
  // The meeting window has no dashboard to keep the messages current; the main window gives their alerts.
  useMessageSubscription({ alerts: false });
  useMeetingTranscription();
  useRecordingLimit();
  const videocall = useMeetingStore((s) => s.videocall);
  const fullscreen = useMeetingStore((s) => s.isFullscreen);
  const panel = useLivePanelState();
  // The AI bar took its conversation back: the panel no longer shows it.
  const handoff = useAiBarStore((s) => s.handoff);
  const { handOffEnded } = panel;
  useEffect(() => {
    if (!handoff) handOffEnded();
  }, [handoff, handOffEnded]);
  const conversation = videocall?.project?.id ?? videocall?.task?.id ?? videocall?.privat?.id ?? videocall?.meetingroom?.id;
  if (!videocall || !conversation) return null;

  const room = videocall.meetingroom?.id;
  const signedIn = isSignedIn();
  const shown = panel.view === 'ai' ? panel.aiConversationId : panel.view === 'chat' ? conversation : null;

  return (
    <div data-testid="live-room" className="flex h-full min-h-0 w-full flex-col bg-dark">
      <div className="flex min-h-0 flex-1">
        <div
          data-testid="stage"
          className="relative min-h-0 min-w-0 flex-1"
          onDoubleClick={() => fullscreen && useMeetingStore.getState().toggleFullscreen()}
        >
          {/* The AI bar floats over the stage's foot: the tiles end above it, so no name tag lies under it. */}
          <div data-testid="stage-tiles" className={signedIn ? 'h-full pb-16' : 'h-full'}>
            <MeetingLayout />
          </div>
          <TranscriptionOverlay />
          {room && signedIn && <RoomAdmissions meetingroomId={room} />}
          {signedIn && (
            <Suspense fallback={null}>
              <AiBar meetingLabel={videocall.name || t('meeting_live.this_meeting')} onOpenConversation={panel.openFromAiBar} />
            </Suspense>
          )}
        </div>
        <aside
          data-testid="live-panel"
          data-view={panel.view ?? 'closed'}
          aria-hidden={!shown}
          className="shrink-0 overflow-hidden border-l border-primaryBorder bg-primary transition-[width] duration-200"
          style={{ width: shown ? 'clamp(280px, 30vw, 360px)' : 0, borderLeftWidth: shown ? undefined : 0 }}
        >
          {shown && (
            <Suspense fallback={null}>
              <Chat type="inline" chatId={shown} />
            </Suspense>
          )}
        </aside>
      </div>
      {/* A file opened from the call's chat shows over the room, as it would over the workspace. */}
      <GalleryHost />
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
        <div className="flex items-center justify-end gap-2">
          <ButtonIcon
            variant="secondary"
            aria-label={t('meeting_live.copy_meeting_link')}
            title={t('meeting_live.copy_meeting_link')}
            icon={<Icon icon={qvCopyUrl} size="large" />}
            onClick={() => void copyToClipboard(window.location.href, t('meeting_room.meeting_link'))}
          />
          {signedIn && <ChatButton panel={panel} meetingroom={room} />}
        </div>
      </footer>
    </div>
  );
}
