export type InsertKind = 'table' | 'image' | 'video' | 'audio' | 'file';
export type ColourKind = 'textColor' | 'backgroundColor';

export const PHONE_COLOURS = ['default', 'gray', 'brown', 'red', 'orange', 'yellow', 'green', 'blue', 'purple', 'pink'] as const;

/** What inserting and colouring need of the editor. */
export interface PhoneEditor {
  getTextCursorPosition: () => { block?: { id: string } } | undefined;
  insertBlocks: (blocks: unknown[], reference: { id: string }, placement: 'after') => unknown;
  addStyles: (styles: Record<string, string>) => void;
  removeStyles: (styles: Record<string, string>) => void;
  focus: () => void;
}

const emptyCell = () => [{ type: 'text', text: '', styles: {} }];

/** An empty block of that kind; a table has 2 rows of 3 empty cells. */
export function emptyBlock(kind: InsertKind) {
  if (kind !== 'table') return { type: kind };
  return { type: 'table', content: { type: 'tableContent', rows: [0, 1].map(() => ({ cells: [0, 1, 2].map(emptyCell) })) } };
}

/** Inserts an empty block after the block at the caret and gives the editor its focus back; no caret, nothing. */
export function insertEmptyBlock(editor: PhoneEditor, kind: InsertKind): boolean {
  let block: { id: string } | undefined;
  try {
    block = editor.getTextCursorPosition()?.block;
  } catch {
    block = undefined;
  }
  if (!block) return false;
  editor.insertBlocks([emptyBlock(kind)], block, 'after');
  editor.focus();
  return true;
}

/** `default` takes the colour off; any other colour is set. */
export function applyColour(editor: PhoneEditor, kind: ColourKind, colour: string) {
  if (colour === 'default') editor.removeStyles({ [kind]: colour });
  else editor.addStyles({ [kind]: colour });
  editor.focus();
}
