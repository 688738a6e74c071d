import i18n from '../../utils/i18n';
import { colorsIcon } from '../../js/utils';
import { sortByLastMessage } from '../../utils/helpers/sorters';
import type { ChatItemType, ChatKind, ConversationAi, Meetingroom, Privat, Project, Task } from '../../js/types';

export const ASSISTANT_LOGO = '/images/logos/Zorv.svg';

type Rec = Record<string, any>;
type ResolveProject = (ref: Partial<Project> | null | undefined) => Project | undefined;

export interface ChatSources {
  privats?: readonly Privat[] | null;
  spaces?: readonly Project[] | null;
  tasks?: readonly Task[] | null;
  ai?: readonly ConversationAi[] | null;
  rooms?: readonly Meetingroom[] | null;
}

/** A record written by an optimistic answer carries no type name until the server confirms it. */
const isOptimistic = (record: Rec) => !record.__typename;
const present = <T,>(list: readonly T[] | null | undefined): T[] => (list ?? []).filter(Boolean) as T[];
const stateColor = (task: Rec) => colorsIcon(Number(task.stateProject?.icon ?? 0));

/** "AI Chat" and the day the conversation began, in the interface's language. */
export function aiChatName(createdAt: string | null | undefined, language = i18n.language): string {
  const when = createdAt ? new Date(createdAt) : undefined;
  let date = '';
  if (when && !Number.isNaN(when.getTime())) {
    try {
      date = new Intl.DateTimeFormat(language, { year: 'numeric', month: 'short', day: 'numeric' }).format(when);
    } catch {
      date = new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(when);
    }
  }
  return i18n.t('ai_chat.ai_chat_date', { date });
}

/** A meeting room without a name is called after the person who opened it. */
export const meetingName = (room: Rec): string => room.name || i18n.t('ai_chat.meeting_with', { name: room.author?.firstname ?? '' });

function aiEntry(c: Rec): ChatItemType {
  return {
    id: c.id,
    name: c.name || aiChatName(c.createdAt),
    logo: ASSISTANT_LOGO,
    type: 'ai',
    update: c.updatedAt ?? c.lastMessage ?? c.createdAt,
    unread: 0,
    files: [],
    lastMessage: c.lastMessage ?? c.createdAt,
    inactive: false,
    isOptimistic: false,
    isEmpty: !c.lastMessage || c.lastMessage === c.createdAt,
  };
}

/**
 * The chat list: every kind of conversation as one entry each, newest message first. The personal space has no
 * chat, and a task is listed once it has a message beyond its creation.
 */
export function buildChatItems(sources: ChatSources, resolveProject: ResolveProject = (p) => (p ?? undefined) as Project | undefined): ChatItemType[] {
  const privats = present(sources.privats).map(
    (p: Rec): ChatItemType => ({
      id: p.id, name: p.name, logo: p.logo, type: 'private', update: p.updated, unread: p.unread, lastMessage: p.lastMessage,
      isOptimistic: isOptimistic(p),
    }),
  );
  const spaces = present(sources.spaces)
    .filter((s) => !s.isPersonal)
    .map(
      (s: Rec): ChatItemType => ({
        id: s.id, name: s.name, logo: s.logo, color: s.color, type: 'space', unread: s.unread, update: s.updated, lastMessage: s.lastMessage,
        isOptimistic: isOptimistic(s),
      }),
    );
  const tasks = present(sources.tasks)
    .filter((t) => !!t.lastMessage && t.lastMessage !== t.createdAt)
    .map(
      (t: Rec): ChatItemType => ({
        id: t.id, name: t.name, logo: t.cover, color: stateColor(t), type: 'task', unread: t.unread,
        project: resolveProject(t.project) ?? t.project, update: t.updated, lastMessage: t.lastMessage, isOptimistic: isOptimistic(t),
      }),
    );
  const ai = present(sources.ai).map(aiEntry);
  const rooms = present(sources.rooms).map((r: Rec): ChatItemType => {
    const space: Rec | undefined = resolveProject(r.project) ?? r.project ?? undefined;
    return {
      id: r.id, name: r.name, logo: space?.logo, color: space?.color, nameProject: space?.name, isPersonal: space?.isPersonal,
      type: 'meetingroom', created: r.createdAt, project: space as Project | undefined, update: r.updated, unread: r.unread,
      lastMessage: r.lastMessage, isOptimistic: isOptimistic(r),
    };
  });
  return [...privats, ...spaces, ...tasks, ...ai, ...rooms].sort(sortByLastMessage);
}

const KIND_OF_TYPE: Record<string, ChatKind> = { Privat: 'private', Project: 'space', Task: 'task', Meetingroom: 'meetingroom' };

/** Any cached conversation record (as the cache finder resolves it) as a chat-list entry. */
export function convertToChatItem(record: Rec | null | undefined): ChatItemType | undefined {
  if (!record) return undefined;
  const type = KIND_OF_TYPE[record.__typename] ?? 'ai';
  return {
    id: record.id,
    name: type === 'meetingroom' ? meetingName(record) : record.name,
    logo: record.logo,
    color: type === 'task' ? stateColor(record) : record.color,
    type,
    created: record.createdAt,
    update: record.updatedAt,
    unread: record.unread,
    project: record.project,
    lastMessage: record.lastMessage,
    isOptimistic: isOptimistic(record),
  };
}

/** AI conversations with a message, newest first. */
export function recentAiChats(chats: ChatItemType[], limit: number): ChatItemType[] {
  return chats
    .filter((c) => c.type === 'ai' && !c.isEmpty)
    .sort((a, b) => String(b.lastMessage ?? '').localeCompare(String(a.lastMessage ?? '')))
    .slice(0, limit);
}
