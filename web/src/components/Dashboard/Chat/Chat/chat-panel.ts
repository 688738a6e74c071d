import type { ChatItemType, Message, User } from '../../../../js/types';
import { mapChatType } from '../../../../utils/constants';

/** AI conversations offered by the header's switcher. */
export const SWITCHER_SIZE = 15;
/** Member avatars shown before the "+N" count. */
export const MEMBER_AVATARS = 4;

export type PanelMember = Pick<User, 'id' | 'firstname' | 'profileImg'>;

/** The conversation's members worth showing: an id and a picture or a first name, each person once. */
export function panelMembers(record: { users?: (Partial<User> | null | undefined)[] | null } | null | undefined): PanelMember[] {
  const seen = new Set<string>();
  const out: PanelMember[] = [];
  for (const u of record?.users ?? []) {
    if (!u?.id || (!u.profileImg && !u.firstname) || seen.has(u.id)) continue;
    seen.add(u.id);
    out.push({ id: u.id, firstname: u.firstname, profileImg: u.profileImg });
  }
  return out;
}

/** The avatars drawn and how many more there are. */
export function memberStack(members: PanelMember[], shown = MEMBER_AVATARS) {
  return { shown: members.slice(0, shown), more: Math.max(0, members.length - shown) };
}

/** The conversation to open once `id` is gone from the list: the one after it, else the one before, else none. */
export function nextAfterDelete(list: Pick<ChatItemType, 'id'>[], id: string): string | undefined {
  const at = list.findIndex((c) => c.id === id);
  const rest = list.filter((c) => c.id !== id);
  if (!rest.length) return undefined;
  return (rest[at < 0 ? 0 : Math.min(at, rest.length - 1)] ?? rest[0]).id;
}

/** The key of the inline panel's fixed title: the meeting page's chat or a task's. */
export const inlineTitleKey = (pathname: string) => (pathname.startsWith('/meeting') ? 'ai_chat.meeting_chat' : 'taskmanagement.taskchat');

/** Whether a message was posted in this conversation (a thread opened elsewhere is not this panel's). */
export function belongsTo(message: Message | undefined, chat: Pick<ChatItemType, 'id' | 'type'>): boolean {
  if (!message) return false;
  const ref = (message as unknown as Record<string, { id?: string } | null | undefined>)[mapChatType[chat.type]];
  return !ref?.id || ref.id === chat.id;
}
