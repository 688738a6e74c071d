import { BlockNoteSchema, defaultInlineContentSpecs } from '@blocknote/core';
import { Mention } from './MentionInlineContent';

/** The editor component's default blocks, styles and inline content, plus the `mention` node. */
export const schema = BlockNoteSchema.create({
  inlineContentSpecs: { ...defaultInlineContentSpecs, mention: Mention },
});

export type AppEditor = typeof schema.BlockNoteEditor;
