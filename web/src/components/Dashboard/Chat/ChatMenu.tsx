import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useAiConversationDelete } from '../../../hooks/ai/use-ai-conversation-delete';
import { qvMaximize, qvTrash } from '../../../vestrel';
import { Entry, ItemMenu, type MenuKind } from '../../basics/menus/item-menu';
import type { MenuItemComponent } from '../../basics/menus/menu-item';

export interface ChatMenuProps {
  menu?: MenuKind;
  id: string;
  /** The conversation's kind; AI conversations open in the AI list and can be deleted. */
  type?: string | null;
  /** Wraps the child in a box with this class (the trigger then is that box). */
  className?: string;
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

function ChatEntries({ Item, id, type }: { Item: MenuItemComponent; id: string; type?: string | null }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { deleteAiConversation } = useAiConversationDelete();
  const ai = type === 'ai';
  return (
    <>
      <Item onClick={() => navigate(`/chats/${id}${ai ? '?type=ai' : ''}`)}>
        <Entry icon={qvMaximize} label={t('general.open')} />
      </Item>
      {ai && (
        // A refusal is shown by the data layer.
        <Item onClick={() => void deleteAiConversation({ variables: { id } }).catch(() => undefined)}>
          <Entry icon={qvTrash} label={t('general.delete')} />
        </Item>
      )}
    </>
  );
}

/** The actions on a conversation of the chat lists, by right click or from its dots button. */
export function ChatMenu({ menu, id, type, className, onOpenChange, children }: ChatMenuProps) {
  return (
    <ItemMenu menu={menu} onOpenChange={onOpenChange} testId="chat-menu" entries={(_Menu, Item) => <ChatEntries Item={Item} id={id} type={type} />}>
      {className ? <div className={className}>{children}</div> : children}
    </ItemMenu>
  );
}

export default ChatMenu;
