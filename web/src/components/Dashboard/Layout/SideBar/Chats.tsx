import { useEffect, useMemo } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { Icon, Skeleton, Tooltip, cn, qvChrevronDown } from '../../../../vestrel';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { sortByLastMessage } from '../../../../utils/helpers/sorters';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ChatIcon } from './ChatIcon';
import { UnreadBadge } from './NavRow';

export const QUICK_CHATS = 5;

/** The newest people's conversations under the rail's chats icon, each a quick chat in the drawer. */
export function Chats({ onMouseEnter }: { onMouseEnter?: (element: HTMLElement) => void }) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const params = useParams();
  const chatId = useDashboardStore((s) => s.chatId);
  const setChat = useDashboardStore((s) => s.setChat);
  const { allChats, loading } = useChatData();
  const onChatsPage = pathname.startsWith('/chats');

  const entries = useMemo(() => allChats.filter((c) => !c.isEmpty && c.type !== 'ai').sort(sortByLastMessage).slice(0, QUICK_CHATS), [allChats]);

  useEffect(() => {
    if (onChatsPage) setChat(undefined);
  }, [onChatsPage, setChat]);

  if (loading && !entries.length)
    return (
      <div aria-busy className="flex flex-col items-center gap-1.5">
        {[0, 1, 2, 3].map((i) => (
          <Skeleton key={i} width={34} height={34} className="opacity-30" />
        ))}
      </div>
    );

  return (
    <div data-testid="quick-chats" className="flex w-[42px] flex-col items-center gap-1">
      {entries.length > 0 && <Icon icon={qvChrevronDown} size="xsmall" color="white" className="opacity-60" />}
      {entries.map((chat) => {
        const selected = chat.id === params.chatid || chat.id === chatId;
        return (
          <Tooltip key={chat.id}>
            <Tooltip.Trigger asChild>
              <button
                type="button"
                data-testid="quick-chat"
                data-chat={chat.id}
                data-selected={selected || undefined}
                aria-label={chat.name ?? undefined}
                className={cn('relative flex h-[38px] w-full items-center justify-center rounded-md', selected ? 'bg-white/25' : 'hover:bg-white/15')}
                onMouseEnter={(e) => onMouseEnter?.(e.currentTarget)}
                onClick={() => {
                  if (onChatsPage) navigate(`/chats/${chat.id}`);
                  else setChat(chatId === chat.id ? undefined : chat.id);
                }}
              >
                <ChatIcon chat={chat} rail selected={selected} />
                {!selected && <UnreadBadge count={chat.unread} className="absolute -right-1 -top-1" />}
              </button>
            </Tooltip.Trigger>
            <Tooltip.Content side="right" sideOffset={10}>
              {chat.name}
            </Tooltip.Content>
          </Tooltip>
        );
      })}
    </div>
  );
}

export default Chats;
