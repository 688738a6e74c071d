import { useTranslation } from 'react-i18next';
import { ArrowLeft } from 'lucide-react';
import type { ChatItemType, Message } from '../../../../js/types';
import ThreadBody from './ThreadBody';

export interface InlineThreadViewProps {
  parentMessage: Message;
  chat: ChatItemType;
  onBack: () => void;
}

/** A thread in place of a panel's conversation, with a way back to it. */
export default function InlineThreadView({ parentMessage, chat, onBack }: InlineThreadViewProps) {
  const { t } = useTranslation();
  return (
    <div className="flex h-full min-h-0 flex-1 flex-col" data-testid="inline-thread-view">
      <ThreadBody
        parentMessage={parentMessage}
        chat={chat}
        chatType="inline"
        before={
          <button type="button" data-testid="thread-back" aria-label={t('chat.back')} title={t('chat.back')} onClick={onBack} className="flex h-7 w-7 items-center justify-center rounded-sm text-secondaryText hover:bg-secondary">
            <ArrowLeft className="h-4 w-4" />
          </button>
        }
      />
    </div>
  );
}
