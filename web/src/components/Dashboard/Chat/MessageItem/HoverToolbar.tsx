import { useTranslation } from 'react-i18next';
import { MessageSquare, MoreHorizontal } from 'lucide-react';
import type { ChatItemType } from '../../../../js/types';
import { useAiConversationsCreate } from '../../../../hooks/ai/use-ai-conversations-create';
import { groupReactions, toggleReaction } from '../../../../hooks/messages/use-reactions';
import { DropdownMenu, Icon, qvBiAskAiMono } from '../../../../vestrel';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { EmojiPopover } from '../EmojiPopover';
import { MenuHeading, MessageMenu } from './MessageMenu';
import { actionText, ASK_AI_SECTIONS, useConversationSpace, useOpenThread, withRecentMessages, type ChatPanelType, type Row } from './message-actions';

export interface ReactionFns {
  addReaction: (messageId: string, emoji: string) => void;
  removeReaction: (reactionId: string) => void;
}

/** The rows before a message, at most 20, for the assistant's context. */
export type RecentMessages = (id: string) => readonly Row[];

const QUICK_REACTIONS = [
  ['👍', 'chat_row.thumbs_up'],
  ['❤️', 'chat_row.heart'],
  ['😊', 'chat_row.smile'],
] as const;

const TOOL = 'flex h-7 items-center justify-center gap-1 rounded-sm px-1.5 text-secondaryText hover:bg-secondary';

function AskAiEntries({ message, chat, recentMessages }: { message: Row; chat: ChatItemType; recentMessages?: RecentMessages }) {
  const { t } = useTranslation();
  const { setAiConversation } = useAiConversationsCreate();
  const { context } = useConversationSpace(chat);
  const Item = DropdownMenu.Item as MenuItemComponent;
  // A new conversation whose first question is the prompt, with the exchange that led to the message.
  const start = (build: (text: string, c?: typeof context) => string) =>
    void setAiConversation({ pendingMessage: withRecentMessages(build(actionText(message), context), recentMessages?.(message.id) ?? []) }).catch(() => undefined);
  return (
    <>
      {ASK_AI_SECTIONS.map((section, i) => (
        <div key={section.heading}>
          {i > 0 && <DropdownMenu.Separator />}
          <MenuHeading>{t(section.heading)}</MenuHeading>
          {section.items.map(([label, build]) => (
            <Item key={label} onClick={() => start(build)}>
              <span className="truncate">{t(label)}</span>
            </Item>
          ))}
        </div>
      ))}
    </>
  );
}

/** Quick reactions, Reply, the Ask AI menu and the message menu over a row while the pointer is on it. */
export function HoverToolbar({
  message,
  chat,
  chatType,
  isInThread,
  me,
  fns,
  recentMessages,
}: {
  message: Row;
  chat: ChatItemType;
  chatType: ChatPanelType;
  isInThread?: boolean;
  me?: string;
  fns: ReactionFns;
  recentMessages?: RecentMessages;
}) {
  const { t } = useTranslation();
  const openThread = useOpenThread(chat, chatType);
  const toggle = (emoji: string) => toggleReaction(groupReactions(message.reactions as Parameters<typeof groupReactions>[0], me), emoji, message.id, fns);
  // Panels and thread views keep Reply in the menu and leave the assistant out.
  const full = !isInThread && chatType === 'standard';
  return (
    <div
      data-testid="message-toolbar"
      className="absolute -top-3 right-4 hidden items-center gap-0.5 rounded-md border border-primary bg-primary p-0.5 shadow-sm group-hover:flex has-[[data-state=open]]:flex"
    >
      {QUICK_REACTIONS.map(([emoji, label]) => (
        <button key={emoji} type="button" title={t(label)} aria-label={t(label)} className={`${TOOL} w-7`} onClick={() => toggle(emoji)}>
          {emoji}
        </button>
      ))}
      <EmojiPopover size="small" handleEmoji={(e) => toggle(e.native)} />
      {full && (
        <>
          <button type="button" data-testid="toolbar-reply" title={t('general.reply')} aria-label={t('general.reply')} className={`${TOOL} w-7`} onClick={() => openThread(message)}>
            <MessageSquare className="h-4 w-4" />
          </button>
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <button type="button" data-testid="toolbar-ask-ai" title={t('ai_actions.ask_ai')} aria-label={t('ai_actions.ask_ai')} className={TOOL}>
                <Icon icon={qvBiAskAiMono} size="small" />
                <span className="text-xs">{t('ai_actions.ask_ai')}</span>
              </button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content data-testid="ask-ai-menu">
              <AskAiEntries message={message} chat={chat} recentMessages={recentMessages} />
            </DropdownMenu.Content>
          </DropdownMenu>
        </>
      )}
      <span className="mx-0.5 h-5 w-px bg-secondary" />
      <MessageMenu menu="dropdownmenu" message={message} chat={chat} isInThread={isInThread} chatType={chatType}>
        <button type="button" data-testid="message-menu" aria-label={t('chat_row.more')} title={t('chat_row.more')} className={`${TOOL} w-7`}>
          <MoreHorizontal className="h-4 w-4" />
        </button>
      </MessageMenu>
    </div>
  );
}
