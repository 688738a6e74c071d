import { memo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { FileText, MessageSquare, Play, Video } from 'lucide-react';
import type { ChatItemType, Entity, Message, User } from '../../../../js/types';
import { useChatStore } from '../../../stores/chat-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { formatBytes } from '../../../../js/utils';
import { ACTIVITY_MESSAGE_TYPES, MARKDOWN_PROSE_CLASSES, mapChatType } from '../../../../utils/constants';
import { isBrainUser } from '../../../../hooks/users/brain-user';
import { ASSISTANT_LOGO } from '../../../../hooks/chats/chat-items';
import { formatTime } from '../../../../hooks/messages/message-body';
import { LinkedText } from '../../../../hooks/messages/use-message-renderer';
import { sendAnimationDelay, sendKey, SEND_ANIMATION_TOTAL_MS } from '../../../../hooks/messages/send-animation';
import { removePlaceholder, retryUpload } from '../../../../hooks/messages/use-chat-upload';
import { showToast } from '../../../../vestrel';
import { FileThumbnail } from '../../../basics/FileThumbnail';
import { ThinkingSteps } from '../../../basics/ThinkingSteps';
import { MarkdownEnhanced } from '../../../basics/MarkdownEnhanced/MarkdownEnhanced';
import BrainBootstrapAnimation from './BrainBootstrapAnimation';
import ThinkingSummary from './ThinkingSummary';
import { groupReactions, toggleReaction } from '../../../../hooks/messages/use-reactions';
import { EmojiPopover } from '../EmojiPopover';
import { HoverToolbar, type ReactionFns, type RecentMessages } from './HoverToolbar';
import { MessageAIMenu, MessageMenu, type AskAi } from './MessageMenu';
import { AnswerActions, type RetryRequest } from './AnswerActions';
import { useOpenThread, type ChatPanelType, type Row } from './message-actions';

export type { ChatPanelType } from './message-actions';
export { MessageMenu, MessageAIMenu } from './MessageMenu';

export interface MessageItemProps {
  message: Row;
  isFirst: boolean;
  isLastMessage?: boolean;
  historyStagger?: number;
  chat: ChatItemType;
  chatType?: ChatPanelType;
  isInThread?: boolean;
  user?: User | null;
  renderMessage: (text: string | null | undefined, entities?: readonly (Entity | null | undefined)[] | null) => ReactNode;
  addReaction?: (messageId: string, emoji: string) => void;
  removeReaction?: (reactionId: string) => void;
  /** AI conversations: asks the assistant in this conversation. */
  askAi?: AskAi;
  /** An answer's question and scope, to ask it again. */
  retry?: RetryRequest;
  /** People's conversations: the rows before a message, for the assistant's context. */
  recentMessages?: RecentMessages;
}

const FADE_STEP_MS = 30;
const SHORT_DATE = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short' });

/** The assistant is known by its built-in id or by the kind of its messages, never by a name anyone could take. */
const isAssistant = (m: Row) => m.type === 'ai' || isBrainUser(m.author?.id);

function Avatar36({ message }: { message: Row }) {
  const author = message.author;
  const picture = author?.profileImg || (isAssistant(message) ? ASSISTANT_LOGO : undefined);
  if (picture) return <img src={picture} alt="" className="h-9 w-9 rounded-md object-cover" />;
  return (
    <span className="flex h-9 w-9 items-center justify-center rounded-md bg-accent font-semibold text-white">
      {author?.firstname?.[0] ?? 'P'}
    </span>
  );
}

function authorName(m: Row, t: (k: string) => string) {
  if (isAssistant(m)) return t('mentions.brain_name');
  return [m.author?.firstname, m.author?.lastname].filter(Boolean).join(' ');
}

/** An upload placeholder (or a message whose file is gone) has nothing to show yet. */
function useOpenMedia(message: Row, chat: ChatItemType) {
  const { t } = useTranslation();
  return () => {
    const file = message.file as { id?: string; progress?: number } | null | undefined;
    if (!file || (typeof file.progress === 'number' && file.progress <= 100)) {
      showToast({ variant: 'info', title: t('chat_row.preview_title'), description: t('chat_row.preview_description') });
      return;
    }
    if (file.id) useDashboardStore.getState().setGallery(file.id, { [mapChatType[chat.type]]: chat.id });
  };
}

function ProgressRing({ value }: { value: number }) {
  const size = 80;
  const stroke = 6;
  const r = (size - stroke) / 2;
  const c = 2 * Math.PI * r;
  return (
    <svg width={size} height={size} className="absolute" role="progressbar" aria-valuenow={Math.round(value)}>
      <circle cx={size / 2} cy={size / 2} r={r} fill="none" stroke="rgba(255,255,255,0.3)" strokeWidth={stroke} />
      <circle
        cx={size / 2}
        cy={size / 2}
        r={r}
        fill="none"
        stroke="white"
        strokeWidth={stroke}
        strokeDasharray={c}
        strokeDashoffset={c * (1 - Math.min(100, Math.max(0, value)) / 100)}
        transform={`rotate(-90 ${size / 2} ${size / 2})`}
      />
    </svg>
  );
}

/**
 * A video box's sources: the video's address when the file carries one, and its picture as the poster (`base64` is a
 * sent video's still thumbnail, or an upload placeholder's first frame), so the box shows a frame before it plays.
 */
export function videoSources(file: { base64?: string | null; url?: string | null }): { src?: string; poster?: string } {
  return { src: file.url || undefined, poster: file.base64 || undefined };
}

function MediaBody({ message, chat }: { message: Row; chat: ChatItemType }) {
  const { t } = useTranslation();
  const open = useOpenMedia(message, chat);
  const file = (message.file ?? {}) as { base64?: string | null; url?: string | null; type?: string | null; progress?: number };
  const isVideo = message.type === 'recording' || (file.type ?? '').includes('video');
  const story = /Story uploaded|Shared a Story/.test(message.body ?? '');
  return (
    <button type="button" onClick={open} data-testid="message-media" className="relative flex h-[220px] w-[320px] items-center justify-center overflow-hidden rounded-md bg-secondary">
      {isVideo ? (
        <>
          <video {...videoSources(file)} preload="metadata" className="h-full w-full object-cover" />
          <Play className="absolute h-10 w-10 text-white" aria-hidden />
        </>
      ) : (
        <img src={file.base64 || file.url || undefined} alt="" loading="lazy" className="h-full w-full object-cover" />
      )}
      {message.type === 'recording' && (
        <span className="absolute left-2 top-2 flex items-center gap-1 rounded-sm bg-black/60 px-1.5 text-xs text-white">
          <Video className="h-3 w-3" aria-hidden />
          {t('chat_row.recording')}
        </span>
      )}
      {story && <span data-story className="absolute right-2 top-2 h-3 w-3 rounded-full border-2 border-white" />}
      {typeof file.progress === 'number' && file.progress < 100 && <ProgressRing value={file.progress} />}
    </button>
  );
}

function FileCard({ message, chat }: { message: Row; chat: ChatItemType }) {
  const { t } = useTranslation();
  const open = useOpenMedia(message, chat);
  const file = message.file as
    | { id?: string; name?: string | null; size?: number | null; progress?: number; type?: string | null; category?: string | null; base64?: string | null; url?: string | null; location?: string | null }
    | null
    | undefined;
  const uploading = typeof file?.progress === 'number' && file.progress <= 100;
  return (
    <button type="button" onClick={open} data-testid="message-file" className="flex w-[320px] items-center gap-3 rounded-md border border-primary p-2 text-left">
      {file ? (
        <FileThumbnail type={file.type} category={file.category} base64={file.base64} url={file.url} location={file.location} name={file.name} bytes={file.size} originId={file.id} />
      ) : (
        <FileText className="h-8 w-8 shrink-0 text-secondaryText" aria-hidden />
      )}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm font-medium">{file ? (file.name ?? '') : t('chat_row.file_removed')}</span>
        {uploading ? (
          <span className="mt-1 h-1 w-full rounded-full bg-secondary">
            <span className="block h-1 rounded-full bg-accent" style={{ width: `${file!.progress}%` }} />
          </span>
        ) : (
          file && <span className="text-xs text-secondaryText">{formatBytes(Number(file.size ?? 0))}</span>
        )}
      </span>
    </button>
  );
}

const isMediaFile = (m: Row) => m.type === 'file' && /image|video/.test(((m.file as { type?: string | null } | null)?.type ?? ''));

/** The streamed answer's row while it is being written. */
const PREVIEW_ID = 'preview';

/**
 * An answer in an AI conversation: while nothing is written yet, the assistant's steps (and the set-up card while it
 * indexes the workspace); then, on the last answer, how long it thought, and the answer itself.
 */
function AiAnswer({ message, isLast, compact }: { message: Row; isLast?: boolean; compact: boolean }) {
  const loadingStatus = useChatStore((s) => s.loadingStatus);
  const steps = useChatStore((s) => s.thinkingSteps);
  const bootstrap = useChatStore((s) => s.bootstrapEvent);
  const result = useChatStore((s) => s.lastThinkingResult);
  const body = message.body ?? '';
  if (!body && (loadingStatus || steps.length || bootstrap)) {
    return (
      <div className="flex flex-col gap-2" data-testid="ai-thinking">
        <ThinkingSteps steps={steps} loadingStatus={loadingStatus} compact={compact} />
        {bootstrap && <BrainBootstrapAnimation event={bootstrap} compact={compact} />}
      </div>
    );
  }
  return (
    <div data-streaming={message.id === PREVIEW_ID || undefined}>
      {isLast && result && body && <ThinkingSummary result={result} />}
      <MarkdownEnhanced markdown={body} compact={compact} />
    </div>
  );
}

function Body({ message, chat, renderMessage, isLastMessage, chatType }: Pick<MessageItemProps, 'message' | 'chat' | 'renderMessage' | 'isLastMessage' | 'chatType'>) {
  const isAiChat = chat.type === 'ai';
  switch (message.type) {
    case 'text':
      return <>{renderMessage(message.body, message.entities)}</>;
    case 'recording':
      return <MediaBody message={message} chat={chat} />;
    case 'file':
      return isMediaFile(message) ? <MediaBody message={message} chat={chat} /> : <FileCard message={message} chat={chat} />;
    case 'user':
      return (
        <div className="whitespace-pre-wrap break-words rounded-lg bg-secondary px-3 py-2 text-[15px] leading-[22px]">
          <LinkedText text={message.body ?? ''} entities={message.entities} />
        </div>
      );
    case 'ai':
      if (isAiChat) return <AiAnswer message={message} isLast={isLastMessage} compact={chatType === 'inline'} />;
      return (
        <div data-testid="message-markdown">
          <MarkdownEnhanced markdown={message.body ?? ''} className={`${MARKDOWN_PROSE_CLASSES} text-[15px] leading-[22px]`} />
        </div>
      );
    default:
      return null;
  }
}

/** One pill per emoji under the body; pressing one takes back the reader's own or adds theirs. */
function ReactionPills({ message, me, fns }: { message: Row; me?: string; fns: ReactionFns }) {
  const groups = groupReactions(message.reactions as Parameters<typeof groupReactions>[0], me);
  if (!groups.length) return null;
  return (
    <div className="mt-1 flex flex-wrap gap-1">
      {groups.map((g) => (
        <button
          key={g.emoji}
          type="button"
          data-testid="reaction"
          aria-pressed={g.mine}
          title={g.names.join(', ')}
          onClick={() => toggleReaction(groups, g.emoji, message.id, fns)}
          className={`flex h-6 items-center gap-1 rounded-full border px-2 text-xs ${g.mine ? 'border-[#3367D1] bg-[#3367D1]/10 text-[#3367D1]' : 'border-primary text-secondaryText'}`}
        >
          <span>{g.emoji}</span>
          <span>{g.count}</span>
        </button>
      ))}
      <EmojiPopover size="large" handleEmoji={(e) => toggleReaction(groups, e.native, message.id, fns)} />
    </div>
  );
}

/** A placeholder whose upload failed: no message was posted; the upload can start again or the row go. */
function FailedUpload({ id }: { id: string }) {
  const { t } = useTranslation();
  return (
    <div className="mt-1 flex items-center gap-2 text-xs" data-testid="upload-failed" role="alert">
      <span className="text-[#d92d20]">{t('chat_row.upload_failed')}</span>
      <button type="button" className="font-medium text-[#3367D1]" onClick={() => retryUpload(id)}>{t('chat_row.retry')}</button>
      <button type="button" className="font-medium text-secondaryText" onClick={() => removePlaceholder(id)}>{t('chat_row.remove')}</button>
    </div>
  );
}

function ThreadHint({ message, chat, chatType }: { message: Row; chat: ChatItemType; chatType: ChatPanelType }) {
  const { t } = useTranslation();
  const openThread = useOpenThread(chat, chatType);
  const replies = (message.replies ?? []).filter(Boolean);
  const last = replies.reduce<string | undefined>((at, r) => (r?.createdAt && (!at || r.createdAt > at) ? r.createdAt : at), undefined);
  const lastDate = last ? new Date(last) : undefined;
  const today = lastDate && lastDate.toDateString() === new Date().toDateString();
  return (
    <button
      type="button"
      data-testid="thread-hint"
      onClick={() => openThread(message, { fromHint: true })}
      className="mt-1 flex items-center gap-1 text-xs text-[#3367D1]"
    >
      <MessageSquare className="h-3.5 w-3.5" aria-hidden />
      <span>{`${replies.length} ${replies.length === 1 ? t('chat_row.reply') : t('chat_row.replies')}`}</span>
      {lastDate && (
        <span className="text-secondaryText">
          {`${today ? t('chat_row.today') : SHORT_DATE.format(lastDate)}${t('chat_row.at')}${formatTime(lastDate)}`}
        </span>
      )}
    </button>
  );
}

function conversationId(message: Row, chat: ChatItemType) {
  return chat.id ?? (message as Message).privat?.id ?? '';
}

/** One row of a conversation: avatar and name at the start of a group, the body, the thread hint. */
function MessageItem({
  message,
  isFirst,
  isLastMessage,
  historyStagger,
  chat,
  chatType = 'standard',
  isInThread,
  user,
  renderMessage,
  addReaction,
  removeReaction,
  askAi,
  retry,
  recentMessages,
}: MessageItemProps) {
  const { t } = useTranslation();
  const isAiChat = chat.type === 'ai';
  const isActivity = ACTIVITY_MESSAGE_TYPES.has(message.type ?? '');
  const editing = useChatStore((s) => s.draftMessage?.id === message.id);
  const mine = !!user && message.author?.id === user.id;

  // Decided once, as the row mounts.
  const [sendDelay] = useState(() =>
    !isAiChat && !isActivity && mine ? sendAnimationDelay(sendKey(conversationId(message, chat), user!.id, message.body ?? ''), message.createdAt) : null,
  );
  const animation =
    sendDelay !== null
      ? { animation: `message-send ${SEND_ANIMATION_TOTAL_MS}ms ease-out both`, animationDelay: `${sendDelay}ms` }
      : historyStagger !== undefined
        ? { animation: 'message-fade 200ms ease-out both', animationDelay: `${historyStagger * FADE_STEP_MS}ms` }
        : undefined;

  if (isActivity) {
    return (
      <div id={`message-${message.id}`} data-testid="message-row" className="flex justify-center px-4 py-1" style={animation}>
        <span className="flex items-center gap-2 rounded-full bg-secondary px-3 py-1 text-xs text-secondaryText">
          {message.author?.profileImg && <img src={message.author.profileImg} alt="" className="h-4 w-4 rounded-full" />}
          <span>{`${message.author?.firstname ?? ''} ${message.body ?? ''}`}</span>
          <span>{formatTime(message.createdAt)}</span>
        </span>
      </div>
    );
  }

  // Sent messages only: a row still on its way, or an upload still going, has nothing to react to yet.
  const settled = !message.id.startsWith('temp-') && !(message.file && typeof (message.file as { progress?: unknown }).progress === 'number');
  const reactionFns = addReaction && removeReaction && settled ? { addReaction, removeReaction } : undefined;
  const hasThread = !message.parent && !message.parentId && !isInThread && (message.replies ?? []).some(Boolean);

  if (isAiChat) {
    const question = message.type === 'user';
    return (
      <div
        id={`message-${message.id}`}
        data-testid="message-row"
        className={`flex ${question ? 'justify-end' : 'justify-start'} ${isFirst ? (chatType === 'inline' ? 'pt-5' : 'pt-8') : ''}`}
        style={animation}
      >
        <div className="max-w-full min-w-0">
          <MessageAIMenu message={message} chat={chat} askAi={askAi}>
            <div>
              <Body message={message} chat={chat} renderMessage={renderMessage} isLastMessage={isLastMessage} chatType={chatType} />
            </div>
          </MessageAIMenu>
          {message.body && message.id !== PREVIEW_ID && (
            <AnswerActions message={message} isAnswer={!question} compact={chatType === 'inline'} askAi={askAi} retry={question ? undefined : retry} />
          )}
        </div>
      </div>
    );
  }

  const row = (
    <div
      id={`message-${message.id}`}
      data-testid="message-row"
      data-mine={mine || undefined}
      className={`group relative flex gap-2 px-4 ${isFirst ? 'pt-3' : ''} ${editing ? 'bg-secondary' : ''}`}
      style={animation}
    >
      <div className="w-9 shrink-0">
        {isFirst ? (
          <Avatar36 message={message} />
        ) : (
          <span className="invisible text-[11px] leading-[22px] text-secondaryText group-hover:visible">{formatTime(message.createdAt)}</span>
        )}
      </div>
      <div className="min-w-0 flex-1">
        {isFirst && (
          <div className="flex items-baseline gap-2">
            <span className="font-semibold" data-testid="message-author">{authorName(message, t)}</span>
            <span className="text-xs text-secondaryText">{formatTime(message.createdAt)}</span>
          </div>
        )}
        <Body message={message} chat={chat} renderMessage={renderMessage} />
        {reactionFns && <ReactionPills message={message} me={user?.id} fns={reactionFns} />}
        {(message.file as { failed?: boolean } | null | undefined)?.failed && <FailedUpload id={message.id} />}
        {hasThread && <ThreadHint message={message} chat={chat} chatType={chatType} />}
      </div>
      {reactionFns && (
        <HoverToolbar message={message} chat={chat} chatType={chatType} isInThread={isInThread} me={user?.id} fns={reactionFns} recentMessages={recentMessages} />
      )}
    </div>
  );
  if (!reactionFns) return row;
  return (
    <MessageMenu message={message} chat={chat} isInThread={isInThread} chatType={chatType}>
      {row}
    </MessageMenu>
  );
}

export default memo(MessageItem);
