import { filterSuggestionItems } from '@blocknote/core';
import type { DefaultReactSuggestionItem } from '@blocknote/react';
import i18n from '../../../utils/i18n';
import type { File as FileRecord, Project, Task, User, Wall } from '../../../js/types';
import { Avatar, Icon, qvBiDoc, qvBiFile, qvBiRocket, qvBiTask, qvMuLogoBrain } from '../../../vestrel';

export type MentionType = 'user' | 'task' | 'space' | 'doc' | 'file' | 'ai';

export const BRAIN_MENTION = { type: 'ai', id: 'brain', label: 'Brain' } as const;

export interface MentionItem {
  id: string;
  title: string;
  type: MentionType;
  data: User | Task | Project | Wall | FileRecord | { type: 'ai' };
}

/** A suggestion menu entry, as the editor component's menus take them. */
export type MentionSuggestionItem = DefaultReactSuggestionItem;

/** A type's group: the menu's heading over its items, and the unit of the per-group cut. */
export const mentionGroup = (type: MentionType): string => i18n.t(`mentions.groups.${type}`);
const OTHER_GROUP = 'Other';
const PER_GROUP = 3;

export const fullName = (u: Pick<User, 'firstname' | 'lastname'>) => `${u.firstname ?? ''} ${u.lastname ?? ''}`;

/** People with a full name, named tasks, named shared spaces, titled docs and named files, in that order. */
export function createMentionItems(
  users: readonly User[] = [],
  tasks: readonly Task[] = [],
  spaces: readonly Project[] = [],
  docs: readonly Wall[] = [],
  files: readonly FileRecord[] = [],
): MentionItem[] {
  return [
    ...users.filter((u) => u?.firstname && u.lastname).map((u): MentionItem => ({ id: u.id, title: fullName(u), type: 'user', data: u })),
    ...tasks.filter((t) => t?.name).map((t): MentionItem => ({ id: t.id, title: t.name!, type: 'task', data: t })),
    ...spaces.filter((p) => p?.name && !p.isPersonal).map((p): MentionItem => ({ id: p.id, title: p.name!, type: 'space', data: p })),
    ...docs.filter((d) => d?.title).map((d): MentionItem => ({ id: d.id, title: d.title!, type: 'doc', data: d })),
    ...files.filter((f) => f?.name).map((f): MentionItem => ({ id: f.id, title: f.name!, type: 'file', data: f })),
  ];
}

const accent = (icon: typeof qvBiTask) => <Icon icon={icon} size="medium" color="accent" />;

function userIcon(u: User) {
  return (
    <Avatar size="xsmall" variant="primary">
      {u.profileImg ? <Avatar.Image src={u.profileImg} alt="" /> : null}
      <Avatar.Fallback>{u.firstname?.[0] ?? 'U'}</Avatar.Fallback>
    </Avatar>
  );
}

/** Icon and subtext of an item by its type. */
function decorate(item: MentionItem): Pick<MentionSuggestionItem, 'icon' | 'subtext'> {
  const t = i18n.t.bind(i18n);
  switch (item.type) {
    case 'ai':
      return { icon: <Icon icon={qvMuLogoBrain} size="medium" color="accent" />, subtext: t('mentions.ask_ai') };
    case 'user': {
      const u = item.data as User;
      return { icon: userIcon(u), subtext: u.email ?? undefined };
    }
    case 'task': {
      const task = item.data as Task;
      return { icon: accent(qvBiTask), subtext: task.idCode || task.project?.name || undefined };
    }
    case 'space': {
      const members = (item.data as Project).users?.length ?? 0;
      return { icon: accent(qvBiRocket), subtext: members ? `${members} ${t('mentions.members')}` : undefined };
    }
    case 'doc':
      return { icon: accent(qvBiDoc), subtext: (item.data as Wall).project?.name || undefined };
    case 'file': {
      const f = item.data as FileRecord;
      return { icon: accent(qvBiFile), subtext: f.project?.name || f.type || undefined };
    }
  }
}

/** The slice of the editor that picking a mention needs. */
export interface MentionEditor {
  getTextCursorPosition(): { block: { id: string; content?: unknown } };
  updateBlock(block: { id: string }, update: { content: unknown[] }): unknown;
  setTextCursorPosition(block: { id: string }, placement: 'start' | 'end'): void;
  focus(): void;
}

type InlineItem = { type: string; text?: string; styles?: Record<string, unknown>; props?: Record<string, string> };

/**
 * The block's content with the typed trigger and query cut off: in the last text item that holds `@` or `#`, from
 * the later of its last `@` and last `#` to its end; an item left empty goes. Only that one item changes.
 */
export function cutTrigger(content: readonly InlineItem[]): InlineItem[] {
  const out = [...content];
  for (let i = out.length - 1; i >= 0; i--) {
    const item = out[i];
    if (item.type !== 'text' || typeof item.text !== 'string') continue;
    const at = Math.max(item.text.lastIndexOf('@'), item.text.lastIndexOf('#'));
    if (at < 0) continue;
    const kept = item.text.slice(0, at);
    if (kept) out[i] = { ...item, text: kept };
    else out.splice(i, 1);
    break;
  }
  return out;
}

/** Writes the mention (and one blank after it) at the end of the caret's block, then puts the caret after it. */
export function insertMention(editor: MentionEditor, mention: { type: MentionType; id: string; label: string }) {
  const { block } = editor.getTextCursorPosition();
  const content = Array.isArray(block.content) ? (block.content as InlineItem[]) : [];
  editor.updateBlock(block, {
    content: [...cutTrigger(content), { type: 'mention', props: { ...mention } }, { type: 'text', text: ' ', styles: {} }],
  });
  setTimeout(() => {
    try {
      editor.setTextCursorPosition(block, 'end');
    } catch {
      // the block is gone: focusing is all that is left
    }
    editor.focus();
  }, 10);
}

/**
 * Suggestion items for the `@` menu (`filterType` `user`: people and the assistant), the `#` menu (`content`:
 * everything else) or both (no filter); the assistant comes first when `includeBrain` is set.
 */
export function getMentionMenuItems(
  editor: MentionEditor,
  users?: readonly User[],
  tasks?: readonly Task[],
  spaces?: readonly Project[],
  docs?: readonly Wall[],
  files?: readonly FileRecord[],
  filterType?: 'user' | 'content',
  includeBrain = false,
): MentionSuggestionItem[] {
  let items = createMentionItems(users, tasks, spaces, docs, files);
  if (filterType === 'user') items = items.filter((i) => i.type === 'user');
  else if (filterType === 'content') items = items.filter((i) => i.type !== 'user');
  if (includeBrain && filterType !== 'content') {
    items = [{ id: BRAIN_MENTION.id, title: BRAIN_MENTION.label, type: 'ai', data: { type: 'ai' } }, ...items];
  }
  return items.map((item) => ({
    title: item.title,
    group: mentionGroup(item.type),
    ...decorate(item),
    onItemClick: () => insertMention(editor, { type: item.type, id: item.id, label: item.title }),
  }));
}

/**
 * The items matching the query (the editor component's filter on title and aliases), at most three per group (the
 * AI group uncut), the AI group first and the others in the order of their first item.
 */
export function filterAndLimitMentionItems<T extends { title: string; group?: string; aliases?: readonly string[] }>(items: readonly T[], query: string): T[] {
  const aiGroup = mentionGroup('ai');
  const groups = new Map<string, T[]>();
  for (const item of filterSuggestionItems(items as T[], query)) {
    const key = item.group ?? OTHER_GROUP;
    const list = groups.get(key) ?? [];
    if (key === aiGroup || list.length < PER_GROUP) list.push(item);
    groups.set(key, list);
  }
  const ai = groups.get(aiGroup) ?? [];
  groups.delete(aiGroup);
  return [...ai, ...[...groups.values()].flat()];
}
