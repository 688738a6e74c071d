import type { ChatKind } from '../js/types';

/** Page size of message history, documents, events, files and folders lists. */
export const ITEMS_PER_PAGE = 20;

/** The GraphQL variable (and message field) that names a conversation of each kind. */
export type ChatVariable = 'project' | 'task' | 'privat' | 'ai' | 'meetingroom';

/** Activity notices of a conversation: shown only on request, never unread. */
export const ACTIVITY_MESSAGE_TYPES: ReadonlySet<string> = new Set(['Activity', 'videoactivity']);
/** System notices kept with a conversation that no list shows and nobody reads: told by their type, never by their text. */
export const HIDDEN_MESSAGE_TYPES: ReadonlySet<string> = new Set(['reacted', 'mentioned']);

export const mapChatType: Record<ChatKind, ChatVariable> = {
  space: 'project',
  project: 'project',
  task: 'task',
  private: 'privat',
  ai: 'ai',
  meetingroom: 'meetingroom',
};

const pick = <T,>(list: readonly T[]): T => list[Math.floor(Math.random() * list.length)];

export const COLORS = ['#FB8C72', '#34D7F8', '#D867C7', '#FBD067', '#47A1ED', '#4ED297', '#D5E1E4'] as const;

/** A random colour for a new space, task, event or meeting room. */
export const rcolor = (): string => pick(COLORS);

export const TAG_COLORS = [
  '#EEEBFF', '#EBF6FF', '#E6F7E6', '#FFE6E6', '#FFEDE6', '#FFFFE6',
  '#F2E6FF', '#FFE6F2', '#E6E6E6', '#E6F2FF', '#E6FFE6', '#FFF5E6',
] as const;

export const TAG_TEXT_COLORS = [
  '#3251DF', '#3290DF', '#388E3C', '#DF3290', '#DF325D', '#DF9032',
  '#9032DF', '#DF3290', '#5DDF32', '#3290DF', '#1B5E20', '#DF5D32',
] as const;

/** A random pastel colour for a new tag. */
export const rcolorTags = (): string => pick(TAG_COLORS);

/** The strong text colour that goes with a pastel tag colour. */
export function getTagColor(color: string): string {
  const index = (TAG_COLORS as readonly string[]).indexOf(color);
  return index === -1 ? '#09323Ade' : TAG_TEXT_COLORS[index];
}

/** Typography of rendered Markdown (chat, documents, reports, the assistant). */
export const MARKDOWN_PROSE_CLASSES = [
  'prose prose-sm max-w-none text-[14px] text-primaryText',
  '[&_h1]:my-0 [&_h2]:my-0 [&_h3]:my-0 [&_h4]:my-0 [&_h5]:my-0 [&_h6]:my-0',
  '[&_h1]:font-semibold [&_h2]:font-semibold [&_h3]:font-semibold [&_h4]:font-semibold [&_h5]:font-semibold [&_h6]:font-semibold',
  '[&_h1]:text-xl [&_h2]:text-lg [&_h3]:text-base [&_h4]:text-sm [&_h5]:text-xs [&_h6]:text-xs',
  '[&_p]:my-[6px] [&_p]:leading-relaxed [&_p:first-child]:mt-0',
  '[&_strong]:font-semibold [&_em]:text-secondaryText',
  '[&_:not(pre)>code]:bg-secondary [&_:not(pre)>code]:px-[6px] [&_:not(pre)>code]:py-[2px] [&_:not(pre)>code]:rounded [&_:not(pre)>code]:text-sm [&_:not(pre)>code]:font-mono',
  '[&_pre]:bg-secondary [&_pre]:p-4 [&_pre]:rounded-lg [&_pre]:border [&_pre]:border-primaryBorder [&_pre]:overflow-x-auto',
  '[&_blockquote]:border-l-4 [&_blockquote]:border-accent [&_blockquote]:pl-4 [&_blockquote]:italic [&_blockquote]:text-secondaryText',
  '[&_ul]:pl-5 [&_ol]:pl-5 [&_ul]:my-[6px] [&_ol]:my-[6px] [&_li]:my-[2px]',
  '[&_a]:text-accent [&_a]:underline [&_a]:decoration-2 [&_a]:underline-offset-2 [&_a:hover]:text-accent-hover',
  '[&_hr]:border-primaryBorder [&_hr]:my-6',
  '[&_table]:w-full [&_table]:border-collapse [&_table]:my-4',
  '[&_thead]:border-b [&_thead]:border-primaryBorder [&_th]:text-left [&_th]:p-3 [&_th]:font-semibold [&_th]:bg-secondary',
  '[&_td]:p-3 [&_td]:border-b [&_td]:border-primaryBorder [&_tbody_tr:hover]:bg-hover',
  '[&_img]:rounded-lg [&_img]:shadow-md [&_img]:my-4 [&_img]:max-w-[320px]',
  '[&_figure]:my-6 [&_figcaption]:text-center [&_figcaption]:text-secondaryText',
].join(' ');
