import type { AppEditor } from './schema';

type SegmentEditor = Pick<AppEditor, 'getBlock' | 'updateBlock' | 'insertBlocks'>;
type TailEditor = Pick<AppEditor, 'document' | 'removeBlocks'>;
type Block = NonNullable<ReturnType<AppEditor['getBlock']>>;

/** No content, no items, or only text items that are empty or white space. */
function isEmptyBlock(block: Block): boolean {
  const content = block.content as unknown;
  if (content === undefined || content === null) return true;
  if (!Array.isArray(content)) return false;
  return content.every((item: { type?: string; text?: string }) => item.type === 'text' && !(item.text ?? '').trim());
}

/**
 * Puts a dictated sentence after the block of the previous one: into that block when it is empty, else as a new
 * paragraph after it. Returns the block the next sentence follows.
 */
export function insertSpeechSegmentIntoEditor(editor: SegmentEditor, segment: string, blockId: string | undefined): string | undefined {
  if (!segment.trim() || !blockId) return blockId;
  const block = editor.getBlock(blockId);
  if (!block) return blockId;
  if (isEmptyBlock(block)) {
    editor.updateBlock(block, { content: segment });
    return block.id;
  }
  const [inserted] = editor.insertBlocks([{ type: 'paragraph', content: segment }], block, 'after');
  return inserted?.id ?? blockId;
}

/**
 * Ends a dictation whose last sentence is in `blockId`: the empty lines left after it at the end of the text (a
 * composer starts with blank lines) go, so the inserted text is not followed by empty lines.
 */
export function dropEmptyTailAfter(editor: TailEditor, blockId: string | undefined): void {
  const blocks = editor.document;
  const at = blocks.findIndex((b) => b.id === blockId);
  if (at < 0) return;
  const tail = blocks.slice(at + 1);
  if (tail.length && tail.every((b) => isEmptyBlock(b as Block))) editor.removeBlocks(tail);
}
