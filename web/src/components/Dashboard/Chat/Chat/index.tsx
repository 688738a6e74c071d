import { useEffect, useMemo, useRef, useState } from 'react';
import { gql, type TypedDocumentNode } from '@apollo/client';
import { useApolloClient, useFragment } from '@apollo/client/react';
import { useSearchParams } from 'react-router';
import type { Message } from '../../../../js/types';
import { convertToChatItem } from '../../../../hooks/chats/chat-items';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useDragDrop } from '../../../../hooks/chats/use-drag-drop';
import { findIdInCache, findItemInCache } from '../../../../utils/cache-update';
import { getActivityMessagesPreference, saveActivityMessagesPreference } from '../../../../utils/helpers/save-activity-preference';
import { useChatStore } from '../../../stores/chat-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { DragDropZone } from '../../../basics/DragDropZone';
import Messages from '../Messages';
import ChatInputBlockNote from '../ChatInputBlockNote';
import { InlineThreadView, ThreadView } from '../Thread';
import type { ChatPanelType } from '../MessageItem';
import { ChatHeader } from './ChatHeader';
import { belongsTo, panelMembers } from './chat-panel';
import { usePendingAiMessage } from './use-pending-ai-message';

/** Watched only to learn when a message reaches the cache. */
const MESSAGE_PRESENT: TypedDocumentNode<{ id: string }> = gql`
  fragment ThreadParentPresent on Message {
    id
  }
`;

export interface ChatProps {
  type: ChatPanelType;
  chatId: string;
}

/** Opens the thread that the address names (`?thread=`) once that message is cached, then drops the parameter. */
function useThreadFromAddress(known: boolean) {
  const client = useApolloClient();
  const [params, setParams] = useSearchParams();
  const threadId = params.get('thread');
  const present = useFragment({ fragment: MESSAGE_PRESENT, from: threadId ? { __typename: 'Message', id: threadId } : null }).complete;
  useEffect(() => {
    if (!threadId || !known || !present) return;
    const message = findItemInCache(client, threadId, 'Message');
    if (!message) return;
    useChatStore.getState().setActiveThread(message as Message);
    setParams(
      (p) => {
        p.delete('thread');
        return p;
      },
      { replace: true },
    );
  }, [client, threadId, known, present, setParams]);
}

/** One conversation of any kind: the full page (`standard`), the right drawer (`small`) or inside a task or a call (`inline`). */
export function Chat({ type, chatId }: ChatProps) {
  const client = useApolloClient();
  const { allRawChats } = useChatData();
  // Looked up again whenever the chat lists change: the record may have arrived or changed with them.
  const record = useMemo(() => findIdInCache(client, chatId), [client, chatId, allRawChats]);
  const chat = useMemo(() => convertToChatItem(record), [record]);
  const members = useMemo(() => panelMembers(record), [record]);
  const isAi = chat?.type === 'ai';

  const [activity, setActivity] = useState(getActivityMessagesPreference);
  const changeActivity = (on: boolean) => {
    setActivity(on);
    saveActivityMessagesPreference(on);
  };
  const previewMessages = useChatStore((s) => s.previewMessages);
  const activeThread = useChatStore((s) => s.activeThread);
  // The drawer's panel never shows a thread: there, threads open on the full page.
  const thread = chat && !isAi && type !== 'small' && belongsTo(activeThread, chat) ? activeThread : undefined;

  useThreadFromAddress(!!chat);
  usePendingAiMessage(chatId, isAi);

  useEffect(() => {
    if (thread) useDashboardStore.getState().setSlidebar(undefined);
  }, [thread]);

  // Leaving the conversation closes the thread it showed. Recorded after commit, so that on a change of
  // conversation the cleanup below still sees the old conversation's thread.
  const shownThread = useRef<Message | undefined>(undefined);
  useEffect(() => {
    shownThread.current = thread;
  }, [thread]);
  useEffect(() => {
    if (type === 'inline') return undefined;
    return () => {
      const { activeThread: open, setActiveThread } = useChatStore.getState();
      if (open && open === shownThread.current) setActiveThread(undefined);
    };
  }, [chatId, type]);

  const { handleDrop, isDropDisabled, getDropIndicatorText } = useDragDrop({ chatData: chat, useToastErrors: true });

  if (!chat) return null;
  const inlineThread = type === 'inline' && !!thread;
  const closeThread = () => useChatStore.getState().setActiveThread(undefined);

  return (
    <DragDropZone
      className="flex h-full min-h-0 flex-1"
      onDrop={(files) => void handleDrop(files)}
      disabled={isDropDisabled}
      dropIndicatorText={getDropIndicatorText()}
    >
      <div data-testid="chat-panel" data-variant={type} data-chat-id={chat.id} data-kind={chat.type} className="flex h-full min-h-0 min-w-0 flex-1 flex-col">
        {type !== 'standard' && !inlineThread && <ChatHeader chat={chat} type={type} members={members} />}
        {inlineThread ? (
          <InlineThreadView key={thread.id} parentMessage={thread} chat={chat} onBack={closeThread} />
        ) : (
          <>
            <Messages key={`${chat.type}:${chat.id}`} chat={chat} chatType={type} activityEnabled={activity} previewMessages={previewMessages} />
            <ChatInputBlockNote key={`input:${chat.id}`} chat={chat} type={type} activity={activity} setActivity={changeActivity} />
          </>
        )}
      </div>
      {type === 'standard' && thread && <ThreadView key={thread.id} parentMessage={thread} chat={chat} onClose={closeThread} />}
    </DragDropZone>
  );
}

export default Chat;
