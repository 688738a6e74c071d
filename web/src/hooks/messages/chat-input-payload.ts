import type { ChatItemType, Entity } from '../../js/types';
import { CHAT_BLOCK_KINDS } from '../../components/basics/blocknote/chat-blocks';
import { parseBlocks, type BodyBlock, type InlineItem } from './message-body';

export interface ChatInputPayload {
  blocks: BodyBlock[];
  plainText: string;
  entities: Omit<Entity, 'id'>[];
}

const isEmptyBlock = (b: BodyBlock) => {
  const c = b.content;
  if (c === undefined || c === null) return true;
  if (typeof c === 'string') return c.trim() === '';
  if (!Array.isArray(c)) return false;
  if (c.length === 0) return true;
  return c.length === 1 && c[0]?.type === 'text' && (c[0].text ?? '').trim() === '';
};

// The server recognises a request to the assistant by this literal text.
const BRAIN_TEXT: InlineItem = { type: 'text', text: '@brain ', styles: {} };

function withoutAssistantMention(block: BodyBlock): BodyBlock {
  const swap = (items: InlineItem[]) => items.map((i) => (i?.type === 'mention' && i.props?.type === 'ai' ? BRAIN_TEXT : i));
  return {
    ...block,
    content: Array.isArray(block.content) ? swap(block.content) : block.content,
    children: block.children?.map(withoutAssistantMention),
  };
}

function linkText(item: InlineItem): string {
  const inner = Array.isArray(item.content) ? item.content.find((c) => c?.type === 'text')?.text : undefined;
  return inner ?? item.href ?? '';
}

/**
 * What the composer sends: its blocks without leading and trailing empty ones, the plain text (blocks joined by
 * line feeds, mentions as "@" or "#" with the label and a blank) and the mention spans of that text. None when
 * nothing but blank text is left.
 */
export function getChatInputSendPayload(editor: { document: readonly unknown[] } | null | undefined): ChatInputPayload | null {
  if (!editor) return null;
  const all = editor.document as BodyBlock[];
  let from = 0;
  let to = all.length;
  while (from < to && isEmptyBlock(all[from])) from += 1;
  while (to > from && isEmptyBlock(all[to - 1])) to -= 1;
  if (from === to) return null;
  const blocks = all.slice(from, to).map(withoutAssistantMention);

  let plainText = '';
  const entities: ChatInputPayload['entities'] = [];
  blocks.forEach((block, b) => {
    if (b > 0) plainText += '\n';
    const content = block.content;
    if (typeof content === 'string') plainText += content;
    else if (Array.isArray(content)) {
      for (const item of content) {
        if (!item) continue;
        if (item.type === 'text') plainText += item.text ?? '';
        else if (item.type === 'link') plainText += linkText(item);
        else if (item.type === 'mention') {
          const type = String(item.props?.type ?? 'user');
          const label = String(item.props?.label ?? '');
          const start = plainText.length;
          plainText += `${type === 'user' ? '@' : '#'}${label} `;
          entities.push({ type, idMention: String(item.props?.id ?? ''), label, start, end: plainText.length });
        }
      }
    }
  });
  if (!plainText.trim()) return null;
  return { blocks, plainText, entities };
}

export const canSendChatInput = (editor: { document: readonly unknown[] } | null | undefined) => getChatInputSendPayload(editor) !== null;

/** The placeholder's translation key. */
export function getChatInputPlaceholder({ chat, type, replyingTo }: { chat?: ChatItemType; type?: string; replyingTo?: unknown }): string {
  if (chat?.type === 'ai') return 'chat_input.write_message_ai';
  if (type === 'small' || type === 'inline' || chat?.type === 'task' || replyingTo) return 'chat_input.write_message_compact';
  return 'chat_input.write_message';
}

type Threaded = { id: string; parentId?: string | null; parent?: { id?: string } | null };

/** Which composer edits a message: a thread's composer its replies, the conversation's composer the rest. */
export function editedHere<T extends Threaded>(draft: T | undefined, replyingTo: Threaded | undefined): T | undefined {
  if (!draft) return undefined;
  const parent = draft.parent?.id ?? draft.parentId ?? undefined;
  return (replyingTo ? parent === replyingTo.id : !parent) ? draft : undefined;
}

const chatKinds = new Set<string>(CHAT_BLOCK_KINDS);

type TableCell = InlineItem[] | { content?: InlineItem[] };

/** A block in the composer's kinds: others become paragraphs of their text, or go. */
function toChatBlocks(block: BodyBlock): BodyBlock[] {
  const children = block.children?.flatMap(toChatBlocks);
  const nested = children ? { children } : {};
  if (chatKinds.has(block.type)) return [{ ...block, ...nested }];
  const content = block.content;
  if (Array.isArray(content) || typeof content === 'string') return [{ type: 'paragraph', content, ...nested }];
  // A table gives a paragraph per cell that holds text; a picture or a divider gives nothing.
  const rows = content?.type === 'tableContent' ? (content.rows ?? []) : [];
  const cells = rows.flatMap((row) => (row.cells ?? []) as TableCell[]).map((cell) => (Array.isArray(cell) ? cell : (cell.content ?? [])));
  return [...cells.filter((items) => items.length).map((items): BodyBlock => ({ type: 'paragraph', content: items })), ...(children ?? [])];
}

/** A message's body as composer blocks: its block list as the message rows read it, else its lines as paragraphs. */
export function draftBlocks(body: string | null | undefined): BodyBlock[] {
  const blocks = parseBlocks(body);
  if (blocks) {
    const kept = blocks.flatMap(toChatBlocks);
    return kept.length ? kept : [{ type: 'paragraph' }];
  }
  return (body ?? '').split('\n').map((line) => (line ? { type: 'paragraph', content: line } : { type: 'paragraph' }));
}
