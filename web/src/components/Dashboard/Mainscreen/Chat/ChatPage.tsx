import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useChatStore } from '../../../stores/chat-state';
import Messages from '../../Chat/Messages';
import ChatInputBlockNote from '../../Chat/ChatInputBlockNote';
import { ThreadView } from '../../Chat/Thread';
import { getActivityMessagesPreference, saveActivityMessagesPreference } from '../../../../utils/helpers/save-activity-preference';

/** The chats section: the conversation the address names, its rows and its composer. */
export default function ChatPage() {
  const { t } = useTranslation();
  const { chatid } = useParams();
  const { chat, loading } = useChatData(chatid);
  const previewMessages = useChatStore((s) => s.previewMessages);
  const thread = useChatStore((s) => s.activeThread);
  // A thread belongs to the conversation it was opened in.
  useEffect(() => () => useChatStore.getState().setActiveThread(undefined), [chatid]);
  // Activity messages shown or not: this device's choice, changed from the composer's settings.
  const [activity, setActivity] = useState(getActivityMessagesPreference);
  const changeActivity = (on: boolean) => {
    setActivity(on);
    saveActivityMessagesPreference(on);
  };
  if (!chat) {
    return (
      <div className="flex flex-1 items-center justify-center p-6 text-secondaryText" data-testid="chat-page-empty">
        {loading ? null : t('messages.empty-state-v3', { name: t('general.message_plural') })}
      </div>
    );
  }
  return (
    <div className="flex h-full min-h-0 flex-1">
      <div className="flex h-full min-h-0 min-w-0 flex-1 flex-col" data-testid="chat-page">
        <header className="border-b border-primary px-4 py-3 font-semibold" data-testid="chat-title">{chat.name}</header>
        <Messages key={`${chat.type}:${chat.id}`} chat={chat} activityEnabled={activity} previewMessages={previewMessages} />
        <ChatInputBlockNote key={`input:${chat.id}`} chat={chat} activity={activity} setActivity={changeActivity} />
      </div>
      {thread && <ThreadView key={thread.id} parentMessage={thread} chat={chat} onClose={() => useChatStore.getState().setActiveThread(undefined)} />}
    </div>
  );
}
