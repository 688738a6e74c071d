import { describe, expect, it, vi } from 'vitest';
import { edgeMasks, isDrag, keyboardOffset, menuBottomEdge, menuLeft } from './mobile-toolbar-geometry';
import { applyColour, emptyBlock, insertEmptyBlock, type PhoneEditor } from './mobile-blocks';

describe('phone toolbar geometry', () => {
  it.each([
    // button left, window width, menu left
    [300, 360, 128],
    [20, 360, 20],
    [2, 360, 8],
    [100, 1024, 100],
  ])('a menu opened from a button at %i px on a %i px screen starts at %i px', (button, width, left) => {
    expect(menuLeft(button, width)).toBe(left);
  });

  it('keeps the menu 8 px above the toolbar, and on screen', () => {
    expect(menuBottomEdge(500)).toBe(492);
    expect(menuBottomEdge(4)).toBe(8);
  });

  it.each([
    ['keyboard open', 740, { height: 420, offsetTop: 0 }, 320],
    ['page scrolled under the keyboard', 740, { height: 420, offsetTop: 20 }, 300],
    ['no keyboard', 740, { height: 740, offsetTop: 0 }, 0],
    ['viewport taller than the window', 740, { height: 760, offsetTop: 0 }, 0],
    ['no visual viewport', 740, null, 0],
  ])('keyboard offset: %s', (_, inner, viewport, offset) => {
    expect(keyboardOffset(inner, viewport)).toBe(offset);
  });

  it('counts 6 px of travel as a tap and 7 px as a drag, either way', () => {
    expect([5, 6, -6, 7, -7].map(isDrag)).toEqual([false, false, false, true, true]);
  });

  it.each([
    [0, 600, 300, { left: false, right: true }],
    [11, 600, 300, { left: true, right: true }],
    [290, 600, 300, { left: true, right: false }],
    [0, 300, 300, { left: false, right: false }],
  ])('masks at scroll %i of %i in %i px', (scroll, width, client, masks) => {
    expect(edgeMasks(scroll, width, client)).toEqual(masks);
  });
});

function fakeEditor(block?: { id: string }) {
  return {
    getTextCursorPosition: vi.fn(() => (block ? { block } : undefined)),
    insertBlocks: vi.fn(),
    addStyles: vi.fn(),
    removeStyles: vi.fn(),
    focus: vi.fn(),
  } satisfies PhoneEditor;
}

describe('phone toolbar actions', () => {
  it('inserts an empty block after the caret block and refocuses', () => {
    const editor = fakeEditor({ id: 'b1' });
    expect(insertEmptyBlock(editor, 'video')).toBe(true);
    expect(editor.insertBlocks).toHaveBeenCalledWith([{ type: 'video' }], { id: 'b1' }, 'after');
    expect(editor.focus).toHaveBeenCalled();
  });

  it('does nothing without a block at the caret', () => {
    const editor = fakeEditor();
    expect(insertEmptyBlock(editor, 'image')).toBe(false);
    const throwing = { ...fakeEditor(), getTextCursorPosition: () => { throw new Error('no selection'); } };
    expect(insertEmptyBlock(throwing, 'file')).toBe(false);
    expect(editor.insertBlocks).not.toHaveBeenCalled();
  });

  it('builds a table of 2 rows by 3 cells, each one empty text item', () => {
    const table = emptyBlock('table') as { content: { rows: { cells: unknown[][] }[] } };
    expect(table.content.rows).toHaveLength(2);
    for (const row of table.content.rows) expect(row.cells).toEqual(Array(3).fill([{ type: 'text', text: '', styles: {} }]));
  });

  it('removes a colour when default is picked and sets any other', () => {
    const editor = fakeEditor({ id: 'b1' });
    applyColour(editor, 'textColor', 'default');
    expect(editor.removeStyles).toHaveBeenCalledWith({ textColor: 'default' });
    expect(editor.addStyles).not.toHaveBeenCalled();
    applyColour(editor, 'backgroundColor', 'purple');
    expect(editor.addStyles).toHaveBeenCalledWith({ backgroundColor: 'purple' });
    expect(editor.focus).toHaveBeenCalledTimes(2);
  });
});
