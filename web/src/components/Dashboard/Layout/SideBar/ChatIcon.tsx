import { Icon, cn, qvMuLogoBrain, qvMuLogoPersonal, qvVideo } from '../../../../vestrel';
import type { ChatItemType } from '../../../../js/types';
import { SpaceAvatar, initialOf } from '../../../basics/SpaceAvatar';

/**
 * A conversation's picture: a task's initial in its colour, the marks of personal spaces, AI conversations and
 * meeting rooms, else an avatar. On the rail the marks are white (inverted when not selected) and avatars grey.
 */
export function ChatIcon({ chat, rail = false, selected = false }: { chat: Pick<ChatItemType, 'type' | 'name' | 'logo' | 'color' | 'isPersonal'>; rail?: boolean; selected?: boolean }) {
  if (chat.type === 'task')
    return (
      <span data-chat-icon="task" className={cn('flex size-6 items-center justify-center rounded-md text-[12px] font-bold', rail ? 'bg-white/15' : 'bg-secondary')} style={{ color: chat.color ?? undefined }}>
        {(chat.name?.trim().charAt(0) || 'T').toUpperCase()}
      </span>
    );
  const mark = chat.type === 'ai' ? qvMuLogoBrain : chat.type === 'meetingroom' ? qvVideo : chat.isPersonal ? qvMuLogoPersonal : null;
  if (mark)
    return (
      <span data-chat-icon={chat.type} className={cn('flex size-6 items-center justify-center', rail && !selected && 'invert')}>
        <Icon icon={mark} size="large" color={rail ? 'white' : 'current'} />
      </span>
    );
  return <SpaceAvatar space={{ name: chat.name || initialOf(chat.name), logo: chat.logo, color: chat.color }} grey={rail && !selected} />;
}
