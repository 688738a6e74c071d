import type { Message } from '../../../../js/types';

/** A parent's replies among a conversation's loaded messages, oldest first; replies on unloaded pages are not known. */
export function threadReplies(messages: readonly Message[], parentId: string): Message[] {
  return messages
    .filter((m) => m.parent?.id === parentId || m.parentId === parentId)
    .sort((a, b) => Date.parse(a.createdAt ?? '') - Date.parse(b.createdAt ?? ''));
}

/** Within this many pixels of the bottom the reader follows new replies. */
export const FOLLOW_DISTANCE = 50;
/** The second scroll after a thread opens, once late rows have laid out. */
export const SETTLE_SCROLL_MS = 100;
