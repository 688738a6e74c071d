import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType, Message } from '../../../../js/types';
import { useChatStore } from '../../../stores/chat-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { useMessageDelete } from '../../../../hooks/messages/use-message-delete';
import { useMessageCreate } from '../../../../hooks/messages/use-message-create';
import useDocCreate from '../../../../hooks/docs/use-doc-create';
import { mapChatType } from '../../../../utils/constants';
import { generateCuid } from '../../../../utils/optimistic';
import { splitTitle } from '../../../../utils/helpers/title-split';
import { stripMarkdown } from '../../../../utils/helpers/strip-markdown';
import type { RequestAiOptions } from '../../../../hooks/ai/use-ai-stream';
import { qvBiDocMono, qvBiMeetMono, qvBiTaskMono, qvChat, qvCopy, qvPen, qvSearch, qvTrash, qvWorld, showToast, type IconDrawing } from '../../../../vestrel';
import { Entry, ItemMenu, type MenuKind, type MenuKit } from '../../../basics/menus/item-menu';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import {
  actionText,
  AI_ACTIONS,
  brainRequestBody,
  threadRootId,
  useConversationSpace,
  useOpenThread,
  type AiActionKey,
  type ChatPanelType,
  type Row,
} from './message-actions';

export type AskAi = (options: RequestAiOptions) => Promise<void>;

const AI_ICONS: Record<AiActionKey, IconDrawing> = {
  research_internet: qvWorld,
  research_tessarune: qvSearch,
  generate_task: qvBiTaskMono,
  generate_doc: qvBiDocMono,
  schedule_meeting: qvBiMeetMono,
};
/** What the assistant can make of an answer in an AI conversation. */
export const ANSWER_AI_ACTIONS: readonly AiActionKey[] = ['generate_task', 'generate_doc', 'schedule_meeting'];

export function MenuHeading({ children }: { children: ReactNode }) {
  return <div className="px-2 pb-1 pt-1.5 text-xs font-medium text-secondaryText">{children}</div>;
}

interface MessageMenuProps {
  menu?: MenuKind;
  message: Row;
  chat: ChatItemType;
  isInThread?: boolean;
  chatType?: ChatPanelType;
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

function MessageEntries({ Menu, Item, message, chat, isInThread, chatType = 'standard' }: Omit<MessageMenuProps, 'children' | 'menu'> & { Menu: MenuKit; Item: MenuItemComponent }) {
  const { t } = useTranslation();
  const { user } = useCurrentUser('cache-only');
  const { deleteMessage } = useMessageDelete();
  const { setMessage } = useMessageCreate();
  const { setWorkspace } = useDocCreate();
  const { space, context } = useConversationSpace(chat);
  const openThread = useOpenThread(chat, chatType);
  const mine = !!user && message.author?.id === user.id;

  const createTask = () => {
    const { name, description } = splitTitle(actionText(message));
    useDashboardStore.getState().setModal('task', { name: name || t('general.untitled'), description, users: user ? [user] : [], project: space });
  };
  const createDoc = () => {
    const { name, description } = splitTitle(actionText(message));
    void setWorkspace({ variables: { id: generateCuid(), title: name || t('general.untitled'), description, project: space?.id } }).catch(() => undefined);
  };
  // The assistant answers inside the message's thread, which then opens.
  const askInThread = (key: AiActionKey) => {
    const prompt = AI_ACTIONS[key](actionText(message), context);
    void setMessage({
      variables: { body: brainRequestBody(prompt), type: 'text', [mapChatType[chat.type]]: chat.id, parentId: threadRootId(message) },
    }).catch(() => undefined);
    if (!isInThread) openThread(message);
  };

  return (
    <>
      {!isInThread && (
        <Item onClick={() => openThread(message)}>
          <Entry icon={qvChat} label={t('general.reply')} />
        </Item>
      )}
      {mine && message.type === 'text' && (
        <Item onClick={() => useChatStore.getState().setDraftMessage(message as Message)}>
          <Entry icon={qvPen} label={t('general.edit')} />
        </Item>
      )}
      {mine && (
        <Item onClick={() => deleteMessage(message)}>
          <Entry icon={qvTrash} label={t('general.delete')} />
        </Item>
      )}
      <Menu.Separator />
      <MenuHeading>{t('message_menu.create')}</MenuHeading>
      <Item onClick={createTask}>
        <Entry icon={qvBiTaskMono} label={t('message_menu.create_task')} />
      </Item>
      <Item onClick={createDoc}>
        <Entry icon={qvBiDocMono} label={t('message_menu.create_doc')} />
      </Item>
      <Menu.Separator />
      <MenuHeading>{t('message_menu.ai_interaction')}</MenuHeading>
      {(Object.keys(AI_ACTIONS) as AiActionKey[]).map((key) => (
        <Item key={key} onClick={() => askInThread(key)}>
          <Entry icon={AI_ICONS[key]} label={t(`ai_actions.${key}`)} />
        </Item>
      ))}
    </>
  );
}

/** What can be done with a message of people's conversations, by right click or from the row's dots. */
export function MessageMenu({ menu, message, chat, isInThread, chatType, onOpenChange, children }: MessageMenuProps) {
  return (
    <ItemMenu
      menu={menu}
      onOpenChange={onOpenChange}
      testId="message-menu-content"
      entries={(Menu, Item) => <MessageEntries Menu={Menu} Item={Item} message={message} chat={chat} isInThread={isInThread} chatType={chatType} />}
    >
      {children}
    </ItemMenu>
  );
}

/** Copies a text; the toast follows only a write that worked. */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

interface MessageAIMenuProps {
  menu?: MenuKind;
  message: Row;
  chat?: ChatItemType;
  /** Asks the assistant in the same conversation; without it the menu only copies. */
  askAi?: AskAi;
  children: ReactNode;
}

function AiEntries({ Menu, Item, message, chat, askAi }: Omit<MessageAIMenuProps, 'children' | 'menu'> & { Menu: MenuKit; Item: MenuItemComponent }) {
  const { t } = useTranslation();
  const body = message.body ?? '';
  const copy = async (text: string, type: 'markdown' | 'text') => {
    if (await copyText(text)) {
      showToast({ variant: 'success', title: t('message_actions.type_copied', { type: t(`message_actions.${type}`) }), description: t('message_actions.copied_to_clipboard') });
    }
  };
  return (
    <>
      <Item onClick={() => void copy(body, 'markdown')}>
        <Entry icon={qvCopy} label={t('message_actions.copy_markdown')} />
      </Item>
      <Item onClick={() => void copy(stripMarkdown(body), 'text')}>
        <Entry icon={qvCopy} label={t('message_actions.copy_text')} />
      </Item>
      {chat && askAi && (
        <>
          <Menu.Separator />
          <MenuHeading>{t('message_menu.ai_interaction')}</MenuHeading>
          {ANSWER_AI_ACTIONS.map((key) => (
            <Item key={key} onClick={() => void askAi({ message: AI_ACTIONS[key](actionText(message)) })}>
              <Entry icon={AI_ICONS[key]} label={t(`ai_actions.${key}`)} />
            </Item>
          ))}
        </>
      )}
    </>
  );
}

/** The menu of a question or an answer in an AI conversation: copy it, or hand it back to the assistant. */
export function MessageAIMenu({ menu, message, chat, askAi, children }: MessageAIMenuProps) {
  return (
    <ItemMenu menu={menu} testId="message-ai-menu" entries={(Menu, Item) => <AiEntries Menu={Menu} Item={Item} message={message} chat={chat} askAi={askAi} />}>
      {children}
    </ItemMenu>
  );
}

export { AI_ICONS };
