import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import type { ChatItemType } from '../../../../js/types';
import { ASSISTANT_LOGO, recentAiChats } from '../../../../hooks/chats/chat-items';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useAiConversationDelete } from '../../../../hooks/ai/use-ai-conversation-delete';
import { useAiConversationsCreate } from '../../../../hooks/ai/use-ai-conversations-create';
import { useTaskFollow } from '../../../../hooks/tasks/use-task-follow';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useAiBarStore } from '../../../stores/ai-bar-state';
import {
  Avatar,
  DropdownMenu,
  Icon,
  Tooltip,
  cn,
  qvArrowDown,
  qvBiBellMono,
  qvChat,
  qvCheck,
  qvClose,
  qvMaximize,
  qvPlus,
  qvTrash,
  qvVideo,
  type IconDrawing,
} from '../../../../vestrel';
import { ChatMenu } from '../ChatMenu';
import type { ChatPanelType } from '../MessageItem';
import { SWITCHER_SIZE, inlineTitleKey, memberStack, nextAfterDelete, type PanelMember } from './chat-panel';

const HEADER_BUTTON = 'flex h-7 w-7 shrink-0 items-center justify-center rounded-md text-secondaryText hover:bg-primary-hover disabled:cursor-not-allowed disabled:opacity-50';

function HeaderButton({ label, icon, onClick, testId, disabled, className }: { label: string; icon: IconDrawing; onClick: () => void; testId: string; disabled?: boolean; className?: string }) {
  return (
    <Tooltip>
      <Tooltip.Trigger asChild>
        <button type="button" data-testid={testId} aria-label={label} disabled={disabled} className={cn(HEADER_BUTTON, className)} onClick={onClick}>
          <Icon icon={icon} size="small" />
        </button>
      </Tooltip.Trigger>
      <Tooltip.Content>{label}</Tooltip.Content>
    </Tooltip>
  );
}

function HeaderIcon({ chat, type }: { chat: ChatItemType; type: ChatPanelType }) {
  if (chat.type === 'ai') return <img src={ASSISTANT_LOGO} alt="" className="h-7 w-7 shrink-0" />;
  if (type === 'inline') return <Icon icon={qvChat} size="medium" className="shrink-0 text-secondaryText" />;
  if (chat.type === 'meetingroom') return <Icon icon={qvVideo} size="medium" className="shrink-0 text-secondaryText" />;
  return (
    <Avatar size="small" variant="primary" className="shrink-0 text-white" style={{ backgroundColor: chat.color ?? undefined }}>
      {chat.logo && <Avatar.Image src={chat.logo} alt="" />}
      <Avatar.Fallback className="text-white">{(chat.name?.trim()[0] ?? 'T').toUpperCase()}</Avatar.Fallback>
    </Avatar>
  );
}

/** Up to four faces, then how many more. */
export function ChatMembers({ members }: { members: PanelMember[] }) {
  const { t } = useTranslation();
  const { shown, more } = memberStack(members);
  if (!shown.length) return null;
  return (
    <div data-testid="chat-members" aria-label={t('chat_panel.members')} className="flex shrink-0 items-center">
      {shown.map((m) => (
        <Avatar key={m.id} size="2xsmall" variant="secondary" data-testid="chat-member" className="-ml-1 bg-secondary text-[10px] first:ml-0">
          {m.profileImg && <Avatar.Image src={m.profileImg} alt={m.firstname ?? ''} />}
          <Avatar.Fallback className="text-[10px]">{(m.firstname?.trim()[0] ?? 'U').toUpperCase()}</Avatar.Fallback>
        </Avatar>
      ))}
      {more > 0 && (
        <span data-testid="chat-members-more" className="ml-1 text-xs text-secondaryText">
          +{more}
        </span>
      )}
    </div>
  );
}

/** The AI conversation's name; its menu lists the recent AI conversations, each opening in the drawer or deleted. */
function AiSwitcher({ chat }: { chat: ChatItemType }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const { allChats } = useChatData();
  const list = useMemo(() => recentAiChats(allChats, SWITCHER_SIZE), [allChats]);
  const { deleteAiConversation } = useAiConversationDelete();
  const setChat = useDashboardStore((s) => s.setChat);

  const remove = (id: string) => {
    const next = id === chat.id ? nextAfterDelete(list, id) : undefined;
    void deleteAiConversation({ variables: { id } })
      .then(() => {
        if (id === chat.id) setChat(next);
      })
      // The data layer has shown the error.
      .catch(() => undefined);
  };

  return (
    <DropdownMenu open={open} onOpenChange={setOpen}>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="ai-switcher" className="flex min-w-0 items-center gap-1 rounded-md px-1 text-sm font-semibold hover:bg-primary-hover">
          <span className="truncate" data-testid="chat-header-title">{chat.name || t('ai_chat.ai_chat')}</span>
          <Icon icon={qvArrowDown} size="small" className="shrink-0" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" data-testid="ai-switcher-menu" className="w-[280px]">
        <div className="px-2.5 py-1.5 text-xs font-semibold text-secondaryText">{t('ai_bar.history.menu_title')}</div>
        {list.map((c) => (
          <DropdownMenu.Item key={c.id} data-testid="ai-switcher-row" data-chat-id={c.id} data-current={c.id === chat.id || undefined} className="group" onClick={() => setChat(c.id)}>
            <span className="w-4 shrink-0">{c.id === chat.id && <Icon icon={qvCheck} size="small" />}</span>
            <span className="min-w-0 flex-1 truncate">{c.name}</span>
            <button
              type="button"
              data-testid="ai-switcher-delete"
              aria-label={t('chat_panel.delete_conversation')}
              className="invisible shrink-0 rounded p-0.5 text-secondaryText group-hover:visible hover:text-red"
              onClick={(e) => {
                e.stopPropagation();
                remove(c.id);
              }}
            >
              <Icon icon={qvTrash} size="small" />
            </button>
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

function FollowBell({ taskId }: { taskId: string }) {
  const { task, isSubscribed, isAssignedUser, loading, handleSubscribeToggle, getTooltipText } = useTaskFollow({ taskId });
  if (!task) return null;
  return (
    <HeaderButton
      testId="chat-follow"
      label={getTooltipText()}
      icon={qvBiBellMono}
      disabled={isAssignedUser || loading}
      className={isSubscribed ? 'text-yellow' : undefined}
      onClick={handleSubscribeToggle}
    />
  );
}

function Title({ chat, type }: { chat: ChatItemType; type: ChatPanelType }) {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const setModal = useDashboardStore((s) => s.setModal);
  if (chat.type === 'ai') return <AiSwitcher chat={chat} />;
  if (type === 'inline')
    return (
      <span className="truncate text-sm font-semibold" data-testid="chat-header-title">
        {t(inlineTitleKey(pathname))}
      </span>
    );
  const space = chat.type === 'task' ? chat.project : undefined;
  const open =
    chat.type === 'task' ? () => setModal('task', { id: chat.id }) : chat.type === 'space' || chat.type === 'project' ? () => void navigate(`/${chat.id}/`) : undefined;
  return (
    <div className="flex min-w-0 flex-col">
      {open ? (
        <button type="button" className="truncate text-left text-sm font-semibold hover:underline" data-testid="chat-header-title" onClick={open}>
          {chat.name}
        </button>
      ) : (
        <span className="truncate text-sm font-semibold" data-testid="chat-header-title">
          {chat.name}
        </span>
      )}
      {space?.id && (
        <button type="button" className="truncate text-left text-xs text-secondaryText hover:underline" data-testid="chat-header-space" onClick={() => void navigate(`/${space.id}/`)}>
          {space.name}
        </button>
      )}
    </div>
  );
}

/** The panel's 48 px header: what the conversation is, who is in it and what can be done with the panel. */
export function ChatHeader({ chat, type, members }: { chat: ChatItemType; type: ChatPanelType; members: PanelMember[] }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const setChat = useDashboardStore((s) => s.setChat);
  const handedOver = useAiBarStore((s) => s.handoff?.conversationId === chat.id);
  const { setAiConversation, creatingConversation } = useAiConversationsCreate();
  const isAi = chat.type === 'ai';

  const lead = (
    <div className="flex min-w-0 flex-1 items-center gap-2">
      <HeaderIcon chat={chat} type={type} />
      <Title chat={chat} type={type} />
    </div>
  );

  return (
    <header data-testid="chat-header" className="flex h-12 shrink-0 items-center gap-2 border-b border-primaryBorder px-3">
      {isAi ? (
        <ChatMenu id={chat.id} type="ai" className="flex min-w-0 flex-1">
          {lead}
        </ChatMenu>
      ) : (
        lead
      )}
      {!isAi && <ChatMembers members={members} />}
      <div className="flex shrink-0 items-center gap-0.5">
        {isAi && (
          <HeaderButton
            testId="chat-new-ai"
            label={t('general.createai')}
            icon={qvPlus}
            disabled={creatingConversation}
            onClick={() => void setAiConversation({ variables: { type: 'basic' } }).catch(() => undefined)}
          />
        )}
        {chat.type === 'task' && <FollowBell taskId={chat.id} />}
        {handedOver && (
          <HeaderButton
            testId="chat-return-to-bar"
            label={t('ai_bar.return_to_bar')}
            icon={qvArrowDown}
            onClick={() => {
              useAiBarStore.getState().returnToBar();
              setChat(undefined);
            }}
          />
        )}
        {type === 'small' && (
          <>
            <HeaderButton testId="chat-full-page" label={t('chat_panel.full_page')} icon={qvMaximize} onClick={() => void navigate(`/chats/${chat.id}${isAi ? '?type=ai' : ''}`)} />
            <HeaderButton testId="chat-close" label={t('chat_panel.close')} icon={qvClose} onClick={() => setChat(undefined)} />
          </>
        )}
      </div>
    </header>
  );
}
