import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType, Message } from '../../../../js/types';
import { useMessagesData } from '../../../../hooks/messages/use-messages-data';
import { useMessageRenderer } from '../../../../hooks/messages/use-message-renderer';
import { useReactions } from '../../../../hooks/messages/use-reactions';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import MessageItem, { type ChatPanelType } from '../MessageItem';
import ChatInputBlockNote from '../ChatInputBlockNote';
import { FOLLOW_DISTANCE, SETTLE_SCROLL_MS, threadReplies } from './thread-replies';

interface ThreadBodyProps {
  parentMessage: Message;
  chat: ChatItemType;
  /** The panel the thread shows in. */
  chatType: ChatPanelType;
  /** The header's leading and trailing controls. */
  before?: ReactNode;
  after?: ReactNode;
}

/** A thread: the parent row, the reply count, the replies and a composer that answers the parent. */
export default function ThreadBody({ parentMessage, chat, chatType, before, after }: ThreadBodyProps) {
  const { t } = useTranslation();
  const { user } = useCurrentUser('cache-only');
  const { renderMessage } = useMessageRenderer();
  const { addReaction, removeReaction } = useReactions();
  const { allMessages } = useMessagesData({ chat });
  // The cached copy, so the parent's reactions and edits show as they change.
  const parent = allMessages.find((m) => m.id === parentMessage.id) ?? parentMessage;
  const replies = threadReplies(allMessages, parentMessage.id);

  const scroller = useRef<HTMLDivElement>(null);
  const nearBottom = useRef(true);
  const toBottom = (behavior: ScrollBehavior = 'auto') => {
    const el = scroller.current;
    if (el) el.scrollTo({ top: el.scrollHeight, behavior });
  };

  useEffect(() => {
    const frame = requestAnimationFrame(() => toBottom());
    const timer = setTimeout(() => toBottom(), SETTLE_SCROLL_MS);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [parentMessage.id]);

  const count = replies.length;
  const lastCount = useRef(count);
  useLayoutEffect(() => {
    const grew = count > lastCount.current && lastCount.current > 0;
    lastCount.current = count;
    if (grew && nearBottom.current) toBottom('smooth');
  }, [count]);

  const onScroll = () => {
    const el = scroller.current;
    if (el) nearBottom.current = el.scrollHeight - el.scrollTop - el.clientHeight <= FOLLOW_DISTANCE;
  };

  const row = (m: Message, isFirst: boolean) => (
    <MessageItem
      key={m.id}
      message={m}
      isFirst={isFirst}
      chat={chat}
      chatType={chatType}
      isInThread
      user={user}
      renderMessage={renderMessage}
      addReaction={addReaction}
      removeReaction={removeReaction}
    />
  );

  return (
    <div className="flex h-full min-h-0 flex-col" data-testid="thread">
      <header className="flex h-12 shrink-0 items-center gap-2 border-b border-primary px-3">
        {before}
        <span className="flex-1 font-semibold">{t('chat.thread')}</span>
        {after}
      </header>
      <div ref={scroller} onScroll={onScroll} className="min-h-0 flex-1 overflow-y-auto pb-2" data-testid="thread-scroll">
        {row(parent, true)}
        <div className="flex items-center gap-3 px-4 py-2 text-xs text-secondaryText" data-testid="thread-count">
          <span>{`${count} ${count === 1 ? t('chat_row.reply') : t('chat_row.replies')}`}</span>
          <span className="h-px flex-1 bg-secondary" />
        </div>
        <div data-testid="thread-replies">{replies.map((m, i) => row(m, i === 0 || m.author?.id !== replies[i - 1].author?.id))}</div>
      </div>
      <ChatInputBlockNote key={`thread:${parentMessage.id}`} type="small" chat={chat} replyingTo={parent} hideReplyingTo />
    </div>
  );
}
