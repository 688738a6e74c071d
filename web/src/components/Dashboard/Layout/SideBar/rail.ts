import {
  qvBiAskAiMono,
  qvBiChatMono,
  qvBiDocMono,
  qvBiFileMono,
  qvBiHomeMono,
  qvBiMeetMono,
  qvBiTaskMono,
  type IconDrawing,
} from '../../../../vestrel';

export type RailKey = 'overview' | 'tasks' | 'docs' | 'files' | 'meets' | 'askai' | 'chats';
/** What the panel can be asked to show; the chats icon and the quick chats preview as `chat`. */
export type PanelKey = Exclude<RailKey, 'chats'> | 'chat';

export interface RailEntry {
  key: RailKey;
  icon: IconDrawing;
  /** Label key; `sidebar.home` is absent from the tables on purpose, so "Home" shows everywhere. */
  label: string;
  activeColor: 'green' | 'yellow' | 'blue' | 'red' | 'purple';
  gradient: [string, string];
}

const GREEN: [string, string] = ['#05D677', '#04995f'];
const BLUE: [string, string] = ['#0fc8ef', '#0894b0'];

export const RAIL: Record<RailKey, RailEntry> = {
  overview: { key: 'overview', icon: qvBiHomeMono, label: 'sidebar.home', activeColor: 'green', gradient: GREEN },
  tasks: { key: 'tasks', icon: qvBiTaskMono, label: 'sidebar.tasks', activeColor: 'yellow', gradient: ['#FFB400', '#CC9100'] },
  docs: { key: 'docs', icon: qvBiDocMono, label: 'sidebar.docs', activeColor: 'blue', gradient: BLUE },
  files: { key: 'files', icon: qvBiFileMono, label: 'sidebar.files', activeColor: 'red', gradient: ['#ff4570', '#cc1a45'] },
  meets: { key: 'meets', icon: qvBiMeetMono, label: 'sidebar.meets', activeColor: 'blue', gradient: BLUE },
  askai: { key: 'askai', icon: qvBiAskAiMono, label: 'sidebar.askai', activeColor: 'purple', gradient: ['#b78cff', '#7c5cdb'] },
  chats: { key: 'chats', icon: qvBiChatMono, label: 'sidebar.chats', activeColor: 'green', gradient: GREEN },
};

export const SECTION_KEYS: RailKey[] = ['overview', 'tasks', 'docs', 'files', 'meets'];

/** A missing label key falls back to the key's last part with its first letter in upper case. */
export function railLabel(t: (key: string, defaultValue: string) => string, labelKey: string): string {
  const last = labelKey.slice(labelKey.lastIndexOf('.') + 1);
  return t(labelKey, last.charAt(0).toUpperCase() + last.slice(1));
}

/** The rail key the route stands for, before any hover or pending section. */
export function activeRailKey(opts: { askAiSelected: boolean; pathname: string; category?: string }): string {
  if (opts.askAiSelected) return 'askai';
  if (opts.pathname.includes('/chat')) return 'chats';
  return opts.category || 'overview';
}

/** A conversation as the rail needs it (entries of the chat list). */
export interface RailChat {
  id: string;
  type: string;
  isEmpty?: boolean;
  lastMessage?: string | number | Date | null;
  createdAt?: string | number | Date | null;
  __typename?: string;
}

const time = (v: RailChat['lastMessage']) => (v == null ? 0 : new Date(v).getTime() || 0);

/** Address for the chats icon: the visible conversation with the newest last message. */
export function chatsAddress(chats: readonly RailChat[]): string {
  const visible = chats.filter((c) => !c.isEmpty);
  if (!visible.length) return '/chats?type=all';
  const newest = visible.reduce((a, b) => (time(b.lastMessage) > time(a.lastMessage) ? b : a));
  return `/chats/${newest.id}?type=all`;
}

/** An AI conversation nobody has written in yet: it is reused instead of creating another. */
export function findUnusedAiConversation(chats: readonly RailChat[]): RailChat | undefined {
  return chats.find(
    (c) =>
      (c.__typename === 'ConversationAi' || c.type === 'ai') &&
      (c.isEmpty || c.lastMessage == null || time(c.lastMessage) === time(c.createdAt)),
  );
}
