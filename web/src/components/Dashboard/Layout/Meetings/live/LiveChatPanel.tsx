import { useChatData } from '../../../../../hooks/chats/use-chat-data';
import { Skeleton } from '../../../../../vestrel';
import ChatInputBlockNote from '../../../Chat/ChatInputBlockNote';
import Messages from '../../../Chat/Messages';

/** A conversation in the live room's panel: its messages and its composer. Loaded when the panel first opens. */
export default function LiveChatPanel({ chatId }: { chatId: string }) {
  const { chat } = useChatData(chatId);
  if (!chat) return <Skeleton fullWidth height={120} />;
  return (
    <div data-testid="live-chat" data-chat={chat.id} className="flex h-full min-h-0 flex-col">
      <header className="shrink-0 truncate border-b border-primaryBorder px-4 py-3 text-sm font-semibold">{chat.name}</header>
      <Messages key={`${chat.type}:${chat.id}`} chat={chat} chatType="small" />
      <ChatInputBlockNote key={`input:${chat.id}`} chat={chat} />
    </div>
  );
}
