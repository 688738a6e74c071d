import { describe, expect, it } from 'vitest';
import { BlockNoteEditor } from '@blocknote/core';
import { schema, type AppEditor } from './schema';
import { dropEmptyTailAfter, insertSpeechSegmentIntoEditor } from './speech-segment';

const editorWith = (blocks: unknown[]) => BlockNoteEditor.create({ schema, initialContent: blocks as never }) as unknown as AppEditor;
const texts = (editor: AppEditor) =>
  editor.document.map((b) => (Array.isArray(b.content) ? b.content.map((c) => ('text' in c ? c.text : '')).join('') : ''));

describe('insertSpeechSegmentIntoEditor', () => {
  it.each([
    ['an empty block takes the sentence', [{ type: 'paragraph' }], ['Hello']],
    ['a blank block takes the sentence', [{ type: 'paragraph', content: '   ' }], ['Hello']],
    ['a block with text gets a new paragraph after it', [{ type: 'paragraph', content: 'Before' }], ['Before', 'Hello']],
  ])('%s', (_, blocks, expected) => {
    const editor = editorWith(blocks);
    insertSpeechSegmentIntoEditor(editor, 'Hello', editor.document[0].id);
    expect(texts(editor)).toEqual(expected);
  });

  it('chains sentences after the block of the previous one, before what follows', () => {
    const editor = editorWith([{ type: 'paragraph', content: 'Start' }, { type: 'paragraph', content: 'End' }]);
    let at: string | undefined = editor.document[0].id;
    for (const s of ['One', 'Two']) at = insertSpeechSegmentIntoEditor(editor, s, at);
    expect(texts(editor)).toEqual(['Start', 'One', 'Two', 'End']);
  });

  it('does nothing for an empty sentence or a missing block', () => {
    const editor = editorWith([{ type: 'paragraph', content: 'Start' }]);
    const id = editor.document[0].id;
    expect(insertSpeechSegmentIntoEditor(editor, '  ', id)).toBe(id);
    expect(insertSpeechSegmentIntoEditor(editor, 'Hi', 'gone')).toBe('gone');
    expect(insertSpeechSegmentIntoEditor(editor, 'Hi', undefined)).toBeUndefined();
    expect(texts(editor)).toEqual(['Start']);
  });
});

describe('dropEmptyTailAfter', () => {
  it.each([
    ['blank lines after the dictated text at the end go', ['Hello', 'Ship it', '', '  '], 1, ['Hello', 'Ship it']],
    ['text after the blank lines keeps them', ['Hello', '', 'Later'], 0, ['Hello', '', 'Later']],
    ['nothing after the dictated text', ['Hello'], 0, ['Hello']],
  ])('%s', (_, lines, last, expected) => {
    const editor = editorWith(lines.map((content) => ({ type: 'paragraph', content })));
    dropEmptyTailAfter(editor, editor.document[last].id);
    expect(texts(editor)).toEqual(expected);
  });
});
