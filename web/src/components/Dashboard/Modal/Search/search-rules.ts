import {
  qvChat,
  qvCheck,
  qvFolder,
  qvLink,
  qvMuFileSlide,
  qvMuFileWord,
  qvMuFileXls,
  qvWorkspace,
  type IconColor,
  type IconDrawing,
} from '../../../../vestrel';

export const SEARCH_DEBOUNCE_MS = 300;

export type SearchKind = 'All' | 'Tasks' | 'Docs' | 'Files' | 'Messages';

export interface FilterOption {
  value: SearchKind;
  label: string;
  icon?: IconDrawing;
  /** What the server is sent as `filter`. */
  filter: string;
}

export const FILTER_OPTIONS: readonly FilterOption[] = [
  { value: 'All', label: 'search.filter-all', filter: 'All' },
  { value: 'Tasks', label: 'categories.tasks', icon: qvCheck, filter: 'Task' },
  { value: 'Docs', label: 'categories.docs', icon: qvWorkspace, filter: 'Docs' },
  { value: 'Files', label: 'categories.files', icon: qvFolder, filter: 'File' },
  { value: 'Messages', label: 'general.message', icon: qvChat, filter: 'Messages' },
];

export const filterOf = (kind: SearchKind) => FILTER_OPTIONS.find((o) => o.value === kind)!.filter;

const GOOGLE_EDITORS: [string, IconDrawing, string][] = [
  ['https://docs.google.com/document', qvMuFileWord, 'blue'],
  ['https://docs.google.com/spreadsheets', qvMuFileXls, 'green'],
  ['https://docs.google.com/presentation', qvMuFileSlide, 'yellow'],
];

export interface ResultLook {
  icon?: IconDrawing;
  /** The icon's colour (a kit colour name). */
  color?: IconColor;
}

/** The icon of a result; none means an avatar of its logo or initial. */
export function resultIcon(type: string, description?: string | null): ResultLook {
  switch (type) {
    case 'Workspace': {
      const address = description ?? '';
      const google = GOOGLE_EDITORS.find(([prefix]) => address.startsWith(prefix));
      if (google) return { icon: google[1], color: google[2] as IconColor };
      if (address.startsWith('https://')) return { icon: qvLink };
      return { icon: qvWorkspace, color: 'purple' };
    }
    case 'File':
      return { icon: qvFolder, color: 'green' };
    case 'Task':
      return { icon: qvCheck, color: 'blue' };
    case 'Message':
      return { icon: qvChat, color: 'yellow' };
    default:
      return {};
  }
}

/** Where a message was written: the key and default text of its source. */
export function messageSource(messageType?: string | null): [string, string] {
  switch (messageType) {
    case 'task_comment':
      return ['taskmanagement.task', 'Task'];
    case 'meeting':
      return ['meetings.meeting', 'Meeting'];
    case 'space':
      return ['general.space', 'Space'];
    case 'chat':
      return ['chats.private', 'Private'];
    case 'ai':
      return ['', 'AI'];
    default:
      return ['general.chat', 'Chat'];
  }
}

/** The kind badge shown on hover: key (none for an unknown kind, which shows its type) and colour class. */
export function kindBadge(type: string): { key?: string; className: string } {
  switch (type) {
    case 'Task':
      return { key: 'taskmanagement.task', className: 'text-blue' };
    case 'Workspace':
      return { key: 'docs.doc', className: 'text-purple' };
    case 'File':
      return { key: 'files.file', className: 'text-green' };
    case 'Message':
      return { key: 'general.message', className: 'text-yellow' };
    default:
      return { className: 'text-tertiaryText' };
  }
}

/** The day's first and last instants, as the server compares creation times. */
export const dayStart = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).toISOString();
export const dayEnd = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59, 999).toISOString();
