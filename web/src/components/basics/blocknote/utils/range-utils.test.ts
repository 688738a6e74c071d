import { describe, expect, it, vi } from 'vitest';
import { cleanAiMarks, cleanedItems } from './range-utils';

const text = (t: string, styles: Record<string, unknown> = {}) => ({ type: 'text', text: t, styles });
const MARK = { textColor: 'white', backgroundColor: 'hblue' };

describe('cleaning after the AI toolbar', () => {
  it.each([
    ['a marked passage loses its colours, other styles kept', [text('Ship', { ...MARK, bold: true }), text(' it', MARK)], [text('Ship', { bold: true }), text(' it')]],
    ['one marked item clears the colours of every item', [text('red', { textColor: 'red' }), text(' words', MARK)], [text('red'), text(' words')]],
    ['the blank left on an empty line goes', [text(' ', MARK)], []],
    ['white space only goes, marked or not', [text('  ')], []],
  ])('%s', (_, items, cleaned) => {
    expect(cleanedItems(items, 'hblue')).toEqual(cleaned);
  });

  it.each([
    ['an unmarked coloured block', [text('kept', { textColor: 'red' })]],
    ['text with spaces around words', [text('  words  ')]],
    ['an empty block', []],
  ])('leaves %s alone', (_, items) => {
    expect(cleanedItems(items, 'hblue')).toBeNull();
  });

  it('updates only the blocks that change, children included', () => {
    const child = { id: 'c', content: [text('x', MARK)] };
    const editor = {
      document: [{ id: 'a', content: [text('plain')], children: [child] }, { id: 'b', content: { type: 'tableContent' } }],
      updateBlock: vi.fn(),
    };
    cleanAiMarks(editor, 'hblue');
    expect(editor.updateBlock).toHaveBeenCalledTimes(1);
    expect(editor.updateBlock).toHaveBeenCalledWith(child, { content: [text('x')] });
  });
});
