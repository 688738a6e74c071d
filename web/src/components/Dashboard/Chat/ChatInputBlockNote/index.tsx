import { lazy, Suspense, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AtSign, Clapperboard, Hash, Mic, Paperclip, SendHorizontal, Sparkles, Square, Video, X } from 'lucide-react';
import { useLocation } from 'react-router';
import type { ChatItemType, Message } from '../../../../js/types';
import { useChatStore } from '../../../stores/chat-state';
import { editedHere, getChatInputPlaceholder } from '../../../../hooks/messages/chat-input-payload';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { useStartCall } from '../../Layout/Meetings/call/use-start-call';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { AiSpacePicker, ChatSettingsMenu, DeepThinkingToggle, TOOL, useActivitySwitch } from './ComposerTools';
import type { ChatPanelType } from '../MessageItem';
import { EmojiPopover } from '../EmojiPopover';
import type { ComposerHandle } from './DeferredEditorView';
import SpeechRecordingOverlay from '../SpeechRecordingOverlay';
import { useSpeechToText } from '../../../../hooks/speech/use-speech-to-text';

const DeferredEditorView = lazy(lazyWithRetry(() => import('./DeferredEditorView')));

export interface ChatInputBlockNoteProps {
  type?: ChatPanelType;
  chat: ChatItemType;
  replyingTo?: Message;
  setReplyingTo?: (message?: Message) => void;
  hideReplyingTo?: boolean;
  /** The panel's activity-messages choice, when the panel keeps one. */
  activity?: boolean;
  setActivity?: (on: boolean) => void;
}

function StaticLook({ placeholder }: { placeholder: string }) {
  return <div className="min-h-[24px] px-[54px] py-1 text-[15px] text-secondaryText">{placeholder}</div>;
}

/** The composer: a reduced block editor with mentions, the tool row and the edit and reply banners. */
export default function ChatInputBlockNote({
  type = 'standard',
  chat,
  replyingTo,
  setReplyingTo,
  hideReplyingTo,
  activity,
  setActivity,
}: ChatInputBlockNoteProps) {
  const { t } = useTranslation();
  const draft = editedHere(useChatStore((s) => s.draftMessage), replyingTo);
  const busy = useChatStore((s) => !!s.loadingStatus);
  const isAiChat = chat.type === 'ai';
  const placeholder = t(getChatInputPlaceholder({ chat, type, replyingTo }));
  const [handle, setHandle] = useState<ComposerHandle | null>(null);
  const [canSend, setCanSend] = useState(false);
  const { startCall } = useStartCall();
  const onRoomPage = useLocation().pathname.startsWith('/meetingroom');
  const [activityShown, changeActivity] = useActivitySwitch(activity, setActivity);
  const speech = useSpeechToText({
    onSegmentComplete: (sentence) => handle?.insertSpeechSegment(sentence),
    onTranscriptComplete: () => handle?.endSpeech(),
  });
  const dictating = speech.state.isRecording || speech.state.isProcessing || speech.state.isPendingAccept;
  // AI conversations: the space asked about and deep thinking, for the next questions.
  const [aiSpace, setAiSpace] = useState<string | undefined>();
  const [deep, setDeep] = useState(false);
  // The stop button only hides itself; the answer streams on, and the next question shows it again.
  const [stopHidden, setStopHidden] = useState(false);
  const [wasBusy, setWasBusy] = useState(busy);
  if (busy !== wasBusy) {
    setWasBusy(busy);
    if (busy) setStopHidden(false);
  }

  // The editor mounts two frames after the composer, so that opening a conversation paints first.
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => setReady(true));
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, []);

  return (
    <div className="flex flex-col gap-1 border-t border-primary px-3 py-2" data-testid="composer">
      {replyingTo && !hideReplyingTo && (
        <div className="flex items-center gap-2 text-xs text-secondaryText">
          <span>{`${t('chat_input.replying_to')} ${replyingTo.author?.firstname ?? ''}`}</span>
          <button type="button" aria-label={t('chat_row.remove')} onClick={() => setReplyingTo?.(undefined)}>
            <X className="h-3.5 w-3.5" />
          </button>
        </div>
      )}
      {draft && (
        <div className="flex items-center gap-2 text-xs text-secondaryText" data-testid="edit-banner">
          <span className="font-medium">{t('chat_input.editing_message')}</span>
          <span>{t('chat_input.escape_to_cancel')}</span>
          <button type="button" aria-label={t('chat_input.escape_to_cancel')} onClick={() => handle?.cancelEdit()}>
            <X className="h-3.5 w-3.5" />
          </button>
        </div>
      )}
      <div className={`relative ${dictating ? 'min-h-[200px]' : 'min-h-[40px]'}`}>
        {ready ? (
          <Suspense fallback={<StaticLook placeholder={placeholder} />}>
            <DeferredEditorView
              key={placeholder}
              chat={chat}
              placeholder={placeholder}
              autoFocus={type !== 'inline'}
              replyingTo={replyingTo}
              onSent={() => setReplyingTo?.(undefined)}
              onCanSend={setCanSend}
              onReady={setHandle}
              aiOptions={{ spaceId: aiSpace, proMode: deep }}
            />
          </Suspense>
        ) : (
          <StaticLook placeholder={placeholder} />
        )}
        {dictating && (
          <SpeechRecordingOverlay
            {...speech.state}
            onStop={() => void speech.stopRecording()}
            onCancel={speech.cancelRecording}
            onAccept={speech.acceptTranscript}
            onDiscard={speech.discardTranscript}
            onLanguageChange={speech.setLanguage}
          />
        )}
      </div>
      <div className="flex items-center gap-1">
        {isAiChat && (
          <>
            <AiSpacePicker value={aiSpace} onChange={setAiSpace} />
            <DeepThinkingToggle on={deep} onChange={setDeep} />
          </>
        )}
        {!isAiChat && (
          <>
            <button type="button" className={TOOL} title={t('chat_input.ask_ai')} aria-label={t('chat_input.ask_ai')} onClick={() => handle?.insertAssistant()}>
              <Sparkles className="h-4 w-4" />
            </button>
            <button type="button" className={TOOL} title={t('chat_input.attach_files')} aria-label={t('chat_input.attach_files')} onClick={() => handle?.attach()}>
              <Paperclip className="h-4 w-4" />
            </button>
            {!onRoomPage && (
              <button
                type="button"
                data-testid="new-story"
                className={TOOL}
                title={t('chat_input.new_story')}
                aria-label={t('chat_input.new_story')}
                onClick={() => useDashboardStore.getState().setModal('newStory', { ...chat, enableMessage: true })}
              >
                <Clapperboard className="h-4 w-4" />
              </button>
            )}
            {type !== 'inline' && (
              <button type="button" data-testid="start-video-call" className={TOOL} title={t('chat_input.start_video_call')} aria-label={t('chat_input.start_video_call')} onClick={() => void startCall(chat)}>
                <Video className="h-4 w-4" />
              </button>
            )}
            <button type="button" className={TOOL} title={t('chat_input.mention')} aria-label={t('chat_input.mention')} onClick={() => handle?.openMenu('@')}>
              <AtSign className="h-4 w-4" />
            </button>
            <button type="button" className={TOOL} title={t('chat_input.reference')} aria-label={t('chat_input.reference')} onClick={() => handle?.openMenu('#')}>
              <Hash className="h-4 w-4" />
            </button>
          </>
        )}
        <EmojiPopover size="small" handleEmoji={(e) => handle?.insertText(e.native)} />
        <button
          type="button"
          data-testid="voice-input"
          className={TOOL}
          title={t('chat_input.voice_input')}
          aria-label={t('chat_input.voice_input')}
          disabled={busy || dictating}
          onClick={() => void speech.startRecording()}
        >
          <Mic className="h-4 w-4" />
        </button>
        {!isAiChat && !onRoomPage && <ChatSettingsMenu chat={chat} activity={activityShown} onActivity={changeActivity} />}
        <span className="flex-1" />
        {isAiChat && busy && !stopHidden ? (
          <button
            type="button"
            data-testid="stop-generating"
            title={t('chat_input.stop')}
            aria-label={t('chat_input.stop')}
            onClick={() => setStopHidden(true)}
            className={TOOL}
          >
            <Square className="h-3.5 w-3.5" />
          </button>
        ) : (
          <button
            type="button"
            data-testid="send-message"
            title={t('chat_input.send_message')}
            aria-label={t('chat_input.send_message')}
            disabled={busy}
            data-ready={canSend || undefined}
            onClick={() => handle?.send()}
            className={`${TOOL} ${canSend ? 'bg-accent text-white hover:bg-accent' : ''}`}
          >
            <SendHorizontal className="h-4 w-4" />
          </button>
        )}
      </div>
    </div>
  );
}
