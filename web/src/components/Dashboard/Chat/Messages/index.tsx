import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import type { ChatItemType, Entity, Message, User } from '../../../../js/types';
import { useChatStore, type MessageWithPartialFile } from '../../../stores/chat-state';
import { useMessagesData } from '../../../../hooks/messages/use-messages-data';
import { useChatScroll } from '../../../../hooks/chats/use-chat-scroll';
import { useChatLastViewed } from '../../../../hooks/chats/use-chat-last-viewed';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { useUsers } from '../../../../hooks/users/use-users';
import { hasLinkCandidate } from '../../../../hooks/messages/message-body';
import { renderMessageBody } from '../../../../hooks/messages/use-message-renderer';
import { useReactions } from '../../../../hooks/messages/use-reactions';
import { useAiStream } from '../../../../hooks/ai/use-ai-stream';
import { estimateRowHeight, formatDay, needsSeparator, startsGroup } from '../../../../hooks/messages/message-groups';
import { isDesktopShell } from '../../../../utils/desktop/bridge';
import { mapChatType } from '../../../../utils/constants';
import MessageItem, { type ChatPanelType, type MessageItemProps } from '../MessageItem';
import type { RetryRequest } from '../MessageItem/AnswerActions';
import ChatLoadingSkeleton, { SKELETON_HEIGHT } from './ChatLoadingSkeleton';
import { InitialState } from './InitialState';

export const INITIAL_RENDER_COUNT = 40;
export const REVEAL_STEP = 40;
export const MAX_HISTORY_STAGGER = 12;
/** Rows before a message handed to the assistant as context. */
export const RECENT_ROWS = 20;
/** Rows mounted beyond each edge of the view, so a fast wheel rarely meets an empty stretch. */
const OVERSCAN_ROWS = 12;
/** A fade-in step plays once; a row scrolled away and back later mounts plainly. */
const FADE_WINDOW_MS = 1500;

type Row = Message | MessageWithPartialFile;

interface SeparatorProps extends Omit<MessageItemProps, 'isFirst'> {
  prev?: Row;
}

/** A row with the day line before it when a new day starts. */
const MessageWithSeparator = memo(
  function MessageWithSeparator({ prev, ...props }: SeparatorProps) {
    const { message } = props;
    return (
      <>
        {needsSeparator(message, prev) && (
          <div className="flex items-center gap-3 px-4 py-2 text-xs text-secondaryText" data-testid="day-separator">
            <span className="h-px flex-1 bg-secondary" />
            <span>{formatDay(message)}</span>
            <span className="h-px flex-1 bg-secondary" />
          </div>
        )}
        <MessageItem {...props} isFirst={startsGroup(message, prev)} />
      </>
    );
  },
  (a, b) =>
    a.message === b.message &&
    a.prev === b.prev &&
    a.chat.id === b.chat.id &&
    a.chat.type === b.chat.type &&
    a.isLastMessage === b.isLastMessage &&
    a.historyStagger === b.historyStagger &&
    a.chatType === b.chatType &&
    a.user === b.user &&
    a.renderMessage === b.renderMessage &&
    a.addReaction === b.addReaction &&
    a.removeReaction === b.removeReaction &&
    a.askAi === b.askAi &&
    a.retry?.question === b.retry?.question &&
    a.recentMessages === b.recentMessages,
);

export interface MessagesProps {
  chat: ChatItemType;
  activityEnabled?: boolean;
  previewMessages?: MessageWithPartialFile[];
  chatType?: ChatPanelType;
}

/** One conversation's rows: the newest 40 at first, older ones revealed and then fetched as the reader nears the top. */
export default function Messages({ chat, activityEnabled = false, previewMessages, chatType = 'standard' }: MessagesProps) {
  const { t } = useTranslation();
  const { user } = useCurrentUser('cache-only');
  const { users } = useUsers({ fetchPolicy: 'cache-only' });
  const { normalizedMessages: rows, loading, hasMore, isFetchingMore, fetchMoreMessages } = useMessagesData({
    chat,
    activity: activityEnabled,
    previewMessages,
  });
  const isAiChat = chat.type === 'ai';

  // The hidden prefix is fixed once the list first has rows, so new rows never shift the window.
  const [hidden, setHidden] = useState<number | null>(null);
  const hiddenCount = hidden ?? (rows.length ? Math.max(0, rows.length - INITIAL_RENDER_COUNT) : 0);
  if (hidden === null && rows.length) setHidden(hiddenCount);
  const visible = useMemo(() => (hiddenCount ? rows.slice(hiddenCount) : rows), [rows, hiddenCount]);
  const hiddenRef = useRef(hiddenCount);
  hiddenRef.current = hiddenCount;

  const revealOlder = useCallback(() => {
    if (hiddenRef.current === 0) return false;
    setHidden(Math.max(0, hiddenRef.current - REVEAL_STEP));
    return true;
  }, []);

  // Prepended rows fade in, nearest first; the desktop program shows them at once.
  const steps = useRef(new Map<string, { step: number; at: number }>()).current;
  const firstSeen = useRef<string | undefined>(undefined);
  const firstId = visible[0]?.id;
  if (firstId !== firstSeen.current) {
    const p = firstSeen.current ? visible.findIndex((m) => m.id === firstSeen.current) : -1;
    if (p > 0 && !isDesktopShell()) {
      const at = Date.now();
      for (let i = 0; i < p; i += 1) if (!steps.has(visible[i].id)) steps.set(visible[i].id, { step: Math.min(p - 1 - i, MAX_HISTORY_STAGGER), at });
    }
    firstSeen.current = firstId;
  }
  const stepOf = (id: string) => {
    const s = steps.get(id);
    return s && Date.now() - s.at < FADE_WINDOW_MS ? s.step : undefined;
  };

  // Only the rows near the view are mounted. While history loads, the scroll manager holds the row on top in place
  // and that row stays mounted; otherwise rows measured above the view correct the scroll position themselves.
  const showSkeleton = isFetchingMore && hasMore;
  const anchorRef = useRef<() => string | undefined>(() => undefined);
  const visibleRef = useRef(visible);
  visibleRef.current = visible;
  // New only when the rows change: a new key function has the list lay out every row again, which a scroll must not.
  const rowKey = useCallback((i: number) => visible[i]?.id ?? i, [visible]);
  const virtualizer = useVirtualizer({
    count: visible.length,
    getScrollElement: () => containerRef.current,
    getItemKey: rowKey,
    estimateSize: (i) => estimateRowHeight(visibleRef.current[i], visibleRef.current[i - 1]),
    overscan: OVERSCAN_ROWS,
    paddingStart: showSkeleton ? SKELETON_HEIGHT : 0,
    // Land on the newest rows: the first range is the last view of the list.
    initialOffset: (v) => Math.max(0, v.getTotalSize() - (containerRef.current?.clientHeight || window.innerHeight)),
    rangeExtractor: (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      const held = anchorRef.current();
      const at = held ? visibleRef.current.findIndex((m) => `message-${m.id}` === held) : -1;
      if (at >= 0 && !indexes.includes(at)) indexes.push(at);
      return indexes.sort((a, b) => a - b);
    },
  });

  const { containerRef, spacerRef, onScroll, heldRow, resizedWhileHeld } = useChatScroll({
    chatId: chat.id,
    isAiChat,
    messages: visible,
    isFetchingMore,
    fetchMore: fetchMoreMessages,
    hasMore,
    revealOlder,
    // While a row is held the manager alone keeps it in place; the list's own correction would add to it. A row
    // measured meanwhile moves the others only at the next render, which the manager must still see.
    onHold: (held) => {
      virtualizer.shouldAdjustScrollPositionOnItemSizeChange = held
        ? () => {
            resizedWhileHeld();
            return false;
          }
        : undefined;
    },
  });
  anchorRef.current = heldRow;

  // One renderer for the list's life, reading the member directory through a reference.
  const usersRef = useRef<readonly User[]>(users);
  usersRef.current = users;
  const renderMessage = useCallback(
    (text: string | null | undefined, entities?: readonly (Entity | null | undefined)[] | null) =>
      renderMessageBody(text, entities, !!text && hasLinkCandidate(text), usersRef.current),
    [],
  );

  const { addReaction, removeReaction } = useReactions();
  // Asked from a row's actions, so that the answer streams on after a menu closes.
  const { requestAI } = useAiStream(isAiChat ? chat.id : '');
  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  const recentMessages = useCallback((id: string) => {
    const list = rowsRef.current;
    const at = list.findIndex((m) => m.id === id);
    return at > 0 ? list.slice(Math.max(0, at - RECENT_ROWS), at) : [];
  }, []);
  /** An answer's question: the nearest question before it, asked again in the answer's scope. */
  const retryOf = (i: number): RetryRequest | undefined => {
    const answer = visible[i] as Record<string, unknown>;
    if (!isAiChat || answer.type !== 'ai') return undefined;
    for (let j = i - 1; j >= 0; j -= 1) {
      if (visible[j].type !== 'user') continue;
      const scope = Object.fromEntries(['spaceId', 'category', 'itemId', 'action'].filter((k) => answer[k]).map((k) => [k, answer[k]]));
      return { question: visible[j].body ?? '', ...scope };
    }
    return undefined;
  };

  // Read marks as the conversation opens and as it closes.
  const { lastViewed } = useChatLastViewed();
  useEffect(() => {
    if (isAiChat || !chat.id) return;
    const variables = { [mapChatType[chat.type]]: chat.id };
    void lastViewed(variables);
    return () => void lastViewed(variables);
  }, [chat.id, chat.type, isAiChat, lastViewed]);

  if (!rows.length && !loading && isAiChat) {
    return (
      <InitialState
        compact={chatType !== 'standard'}
        onSuggestionClick={(text) => useChatStore.getState().setInputPrefill({ chatId: chat.id, text })}
      />
    );
  }
  if (!rows.length && !loading) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center text-secondaryText" data-testid="messages-empty">
        <img src="/images/collages/EmptyChats.svg" alt="" className="h-40" />
        <span>{t('messages.empty-state-v3', { name: t('general.message_plural') })}</span>
      </div>
    );
  }
  if (!rows.length) return <ChatLoadingSkeleton />;

  const items = virtualizer.getVirtualItems();
  return (
    <div
      ref={containerRef}
      onScroll={onScroll}
      className="min-h-0 flex-1 overflow-y-auto"
      data-testid="messages"
      data-row-count={visible.length}
      style={{ overflowAnchor: 'none' }}
    >
      <div className={isAiChat ? `mx-auto w-full max-w-[900px] ${chatType === 'standard' ? 'px-3' : 'px-4'}` : undefined}>
        <div data-testid="message-rows" style={{ position: 'relative', height: virtualizer.getTotalSize() }}>
          {showSkeleton && (
            <div className="absolute inset-x-0 top-0">
              <ChatLoadingSkeleton />
            </div>
          )}
          {items.map((item) => {
            const m = visible[item.index];
            const i = item.index;
            return (
              <div
                key={item.key}
                data-index={i}
                ref={virtualizer.measureElement}
                className="absolute inset-x-0 top-0"
                style={{ transform: `translateY(${item.start}px)` }}
              >
                <MessageWithSeparator
                  message={m}
                  prev={visible[i - 1]}
                  isLastMessage={i === visible.length - 1}
                  historyStagger={stepOf(m.id)}
                  chat={chat}
                  chatType={chatType}
                  user={user}
                  renderMessage={renderMessage}
                  addReaction={isAiChat ? undefined : addReaction}
                  removeReaction={isAiChat ? undefined : removeReaction}
                  askAi={isAiChat ? requestAI : undefined}
                  retry={retryOf(i)}
                  recentMessages={isAiChat ? undefined : recentMessages}
                />
              </div>
            );
          })}
        </div>
        <div ref={spacerRef} style={{ height: isAiChat ? 0 : 8 }} />
      </div>
    </div>
  );
}
