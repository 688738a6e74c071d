import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Icon, Skeleton, cn, qvChat, qvRocket, qvTask, qvVideo, type IconDrawing } from '../../../../vestrel';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import type { ChatItemType } from '../../../../js/types';
import { sortByLastMessage } from '../../../../utils/helpers/sorters';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ChatIcon } from './ChatIcon';
import { ChatMenu } from '../../Chat/ChatMenu';
import { NavRow, RowMenuButton, UnreadBadge } from './NavRow';

const ROW_HEIGHT = 34;
const OVERSCAN_PX = 400;

type Kind = 'private' | 'task' | 'space' | 'meetingroom';
const CHIPS: { kind: Kind; icon: IconDrawing; label: string; fallback: string }[] = [
  { kind: 'private', icon: qvChat, label: 'chats.private', fallback: 'Private' },
  { kind: 'task', icon: qvTask, label: 'taskmanagement.task', fallback: 'Task' },
  { kind: 'space', icon: qvRocket, label: 'general.space', fallback: 'Space' },
  { kind: 'meetingroom', icon: qvVideo, label: 'chats.meetings', fallback: 'Meetings' },
];

/** A space's chat is listed as `space`; callers that hold a space may say `project`. */
const kindOf = (c: Pick<ChatItemType, 'type'>): string => (c.type === 'project' ? 'space' : c.type);

/** The conversations a list shows: not empty, AI ones or the others (limited to the chosen kinds), newest first. */
export function chatEntries(all: readonly ChatItemType[], ai: boolean, kinds: readonly string[]): ChatItemType[] {
  const chosen = kinds.filter((k) => k !== 'ai');
  return all
    .filter((c) => !c.isEmpty && (ai ? c.type === 'ai' : c.type !== 'ai' && (!chosen.length || chosen.includes(kindOf(c)))))
    .sort(sortByLastMessage);
}

/** Unread messages per kind over every conversation. */
export function unreadTotals(all: readonly ChatItemType[]): Record<Kind, number> {
  const totals: Record<Kind, number> = { private: 0, task: 0, space: 0, meetingroom: 0 };
  for (const c of all) {
    const kind = kindOf(c) as Kind;
    if (kind in totals) totals[kind] += c.unread ?? 0;
  }
  return totals;
}

const ChatRow = memo(function ChatRow({ chat, selected, onOpen, top }: { chat: ChatItemType; selected: boolean; onOpen: (id: string) => void; top: number }) {
  const [menuOpen, setMenuOpen] = useState(false);
  return (
    <div style={{ position: 'absolute', top: 0, left: 0, width: '100%', height: ROW_HEIGHT, transform: `translateY(${top}px)` }} className="pb-0.5" data-testid="chat-row" data-chat={chat.id} data-kind={chat.type}>
      <ChatMenu id={chat.id} type={chat.type} onOpenChange={setMenuOpen}>
        <NavRow
          selected={selected}
          outlined={selected || menuOpen}
          itemId={chat.id}
          bold={!!chat.unread}
          icon={<ChatIcon chat={chat} />}
          label={chat.name}
          end={
            <>
              <ChatMenu menu="dropdownmenu" id={chat.id} type={chat.type} onOpenChange={setMenuOpen}>
                <RowMenuButton />
              </ChatMenu>
              {!selected && <UnreadBadge count={chat.unread} />}
            </>
          }
          onClick={() => onOpen(chat.id)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') onOpen(chat.id);
          }}
        />
      </ChatMenu>
    </div>
  );
});

/** The chat list of the side panel: people's conversations with kind filters, or the AI conversations. */
export function NavigationChat({ mode }: { mode?: 'people' | 'ai' }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const params = useParams();
  const storeChatId = useDashboardStore((s) => s.chatId);
  const { allChats, loading } = useChatData();
  const [kinds, setKinds] = useState<string[]>([]);
  const [clicked, setClicked] = useState<string>();

  // Only the chats pages' addresses name a kind; other pages' queries are theirs.
  const onChatsPath = pathname.includes('/chat');
  const routeType = onChatsPath ? new URLSearchParams(search).get('type') : null;
  useEffect(() => {
    if (!routeType) return;
    setKinds(routeType === 'all' ? [] : [routeType]);
    navigate(pathname, { replace: true });
    // Only a change of the address's type acts; the path it is replaced by carries none.
  }, [routeType]);

  useEffect(() => setClicked(undefined), [params.chatid]);

  const ai = mode ? mode === 'ai' : routeType === 'ai' || kinds.includes('ai');
  const entries = useMemo(() => chatEntries(allChats, ai, kinds), [allChats, ai, kinds]);
  const totals = useMemo(() => unreadTotals(allChats), [allChats]);
  const selectedId = clicked ?? params.chatid ?? storeChatId;

  const open = useCallback(
    (id: string) => {
      // The highlight is painted before the conversation's page starts rendering.
      flushSync(() => setClicked(id));
      navigate(`/chats/${id}`);
    },
    [navigate],
  );

  const onChatsPage = pathname.startsWith('/chats');
  const first = entries[0]?.id;
  useEffect(() => {
    if (onChatsPage && !params.chatid && !loading && first) navigate(`/chats/${first}`, { replace: true });
  }, [onChatsPage, params.chatid, loading, first, navigate]);

  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: entries.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: Math.ceil(OVERSCAN_PX / ROW_HEIGHT),
    getItemKey: (i) => entries[i]?.id ?? i,
  });

  const toggle = (kind: Kind) => setKinds((prev) => (prev.includes(kind) ? prev.filter((k) => k !== kind) : [...prev, kind]));

  return (
    <div data-testid="chat-list" data-mode={ai ? 'ai' : 'people'} className="flex h-full flex-col">
      {ai ? (
        <div className="px-4 pb-1 pt-2 text-[11px] font-semibold uppercase text-tertiaryText">{t('chats.ai_conversations')}</div>
      ) : (
        <>
          <div className="px-4 pb-1 pt-2 text-[11px] font-semibold uppercase text-tertiaryText">{t('chats.categories')}</div>
          <div className="grid grid-cols-2 gap-1 px-3">
            {CHIPS.map((chip) => {
              const on = kinds.includes(chip.kind);
              return (
                <button
                  key={chip.kind}
                  type="button"
                  data-testid={`chat-chip-${chip.kind}`}
                  aria-pressed={on}
                  className={cn('flex items-center gap-1.5 rounded-md px-2 py-1 text-xs', on ? 'bg-(--sidebar-hover) font-semibold' : 'hover:bg-[color-mix(in_srgb,var(--sidebar-hover)_60%,transparent)]')}
                  onClick={() => toggle(chip.kind)}
                >
                  <Icon icon={chip.icon} size="small" />
                  <span className="min-w-0 flex-1 truncate text-left">{t(chip.label, chip.fallback)}</span>
                  <UnreadBadge count={totals[chip.kind]} />
                </button>
              );
            })}
          </div>
          <div className="mx-4 my-2 h-px bg-primaryBorder" />
          <div className="px-4 pb-1 text-[11px] font-semibold uppercase text-tertiaryText">{t('sidebar.chats')}</div>
        </>
      )}
      <div ref={scroller} data-testid="chat-rows" className="min-h-0 flex-1 overflow-y-auto">
        {loading && !entries.length ? (
          <div aria-busy className="flex flex-col gap-2 px-3 py-1">
            {[0, 1, 2, 3, 4, 5].map((i) => (
              <Skeleton key={i} fullWidth height={28} />
            ))}
          </div>
        ) : (
          <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
            {virtualizer.getVirtualItems().map((item) => {
              const chat = entries[item.index];
              return (
                <ChatRow
                  key={chat.id}
                  chat={chat}
                  selected={chat.id === selectedId}
                  onOpen={open}
                  top={item.start}
                />
              );
            })}
          </div>
        )}
      </div>
    </div>
  );
}

export default NavigationChat;
