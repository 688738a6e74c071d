import { useTranslation } from 'react-i18next';
import { X } from 'lucide-react';
import type { ChatItemType, Message } from '../../../../js/types';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useColumnDrag } from '../../../../hooks/use-column-drag';
import ThreadBody from './ThreadBody';

export interface ThreadViewProps {
  parentMessage: Message;
  chat: ChatItemType;
  onClose: () => void;
}

/** A thread as a column beside a full-page conversation, as wide as the right drawer and resized from its left edge. */
export default function ThreadView({ parentMessage, chat, onClose }: ThreadViewProps) {
  const { t } = useTranslation();
  const width = useDashboardStore((s) => s.slidebarWidth);
  const setWidth = useDashboardStore((s) => s.setSlidebarWidth);
  // The store keeps the width within its bounds.
  const { dragging, start } = useColumnDrag((x) => setWidth(window.innerWidth - x));
  return (
    <aside className="relative flex h-full min-h-0 shrink-0 flex-col border-l border-primary bg-primary" style={{ width }} data-testid="thread-view">
      <div
        role="separator"
        aria-orientation="vertical"
        data-testid="thread-resize"
        data-dragging={dragging || undefined}
        onMouseDown={(e) => {
          e.preventDefault();
          start();
        }}
        className="absolute inset-y-0 -left-1 z-10 w-2 cursor-col-resize"
      />
      <ThreadBody
        parentMessage={parentMessage}
        chat={chat}
        chatType="standard"
        after={
          <button type="button" data-testid="thread-close" aria-label={t('chat.close_thread')} title={t('chat.close_thread')} onClick={onClose} className="flex h-7 w-7 items-center justify-center rounded-sm text-secondaryText hover:bg-secondary">
            <X className="h-4 w-4" />
          </button>
        }
      />
    </aside>
  );
}
