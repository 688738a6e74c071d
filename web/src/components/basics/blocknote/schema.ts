import { BlockNoteSchema, defaultBlockSpecs, defaultInlineContentSpecs } from '@blocknote/core';
import { Mention } from './MentionInlineContent';
import { CHAT_BLOCK_KINDS, type ChatBlockKind } from './chat-blocks';

const inlineContentSpecs = { ...defaultInlineContentSpecs, mention: Mention };

/** The editor component's default blocks, styles and inline content, plus the `mention` node. */
export const schema = BlockNoteSchema.create({ inlineContentSpecs });

export type AppEditor = typeof schema.BlockNoteEditor;

const chatBlockSpecs = Object.fromEntries(CHAT_BLOCK_KINDS.map((kind) => [kind, defaultBlockSpecs[kind]])) as Pick<typeof defaultBlockSpecs, ChatBlockKind>;

/**
 * The chat composer's schema: text blocks only. A block the schema lacks cannot arise, so a pasted table, picture or
 * divider comes in as its text (or not at all), and no shortcut makes one.
 */
export const chatSchema = BlockNoteSchema.create({ blockSpecs: chatBlockSpecs, inlineContentSpecs });
