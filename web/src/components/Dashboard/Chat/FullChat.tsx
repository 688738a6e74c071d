import { useParams } from '../../../hooks/use-params-wrapper';
import { useDashboardStore } from '../../stores/dashboard-state';
import { Chat } from './Chat';

/** The chats page: the addressed conversation in full, else the quick chat in its small form. */
export default function FullChat() {
  const { chatid } = useParams();
  const quickChat = useDashboardStore((s) => s.chatId);
  if (chatid) {
    return (
      <div data-testid="chat-page" className="flex h-full min-h-0 flex-1">
        <Chat type="standard" chatId={chatid} />
      </div>
    );
  }
  if (quickChat) {
    return (
      <div data-testid="chat-page" className="flex h-full min-h-0 flex-1 border-l border-primaryBorder">
        <Chat type="small" chatId={quickChat} />
      </div>
    );
  }
  return <div data-testid="chat-page-empty" className="flex-1" />;
}
