/** The block kinds a chat message is written in: text only. */
export const CHAT_BLOCK_KINDS = ['paragraph', 'heading', 'bulletListItem', 'numberedListItem', 'checkListItem', 'quote', 'codeBlock'] as const;

export type ChatBlockKind = (typeof CHAT_BLOCK_KINDS)[number];
