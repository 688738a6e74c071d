import { describe, expect, it } from 'vitest';
import { BlockNoteEditor } from '@blocknote/core';
import { chatSchema } from '../../../basics/blocknote/schema';
import { draftBlocks } from '../../../../hooks/messages/chat-input-payload';
import { pastedTableText } from './composer-paste';

const TEXT_KINDS = ['bulletListItem', 'checkListItem', 'codeBlock', 'heading', 'numberedListItem', 'paragraph', 'quote'];

const composer = (initialContent?: unknown[]) => BlockNoteEditor.create({ schema: chatSchema, ...(initialContent ? { initialContent: initialContent as never } : {}) });

type Shown = { type: string; content?: unknown; children?: Shown[] };
const kinds = (blocks: readonly Shown[]): string[] => blocks.flatMap((b) => [b.type, ...kinds(b.children ?? [])]);
const text = (b: Shown) => (Array.isArray(b.content) ? b.content.map((c: { text?: string }) => c.text ?? '').join('') : '');

describe("the composer's blocks", () => {
  it('are the text kinds only', () => {
    expect(Object.keys(chatSchema.blockSpecs).sort()).toEqual(TEXT_KINDS);
    expect(Object.keys(chatSchema.inlineContentSpecs)).toContain('mention');
  });

  it.each([
    ['a table leaves its text', '<table><tr><td><p>Q1</p></td><td><p>Q2</p></td></tr></table>', ['Q1', 'Q2']],
    ['a picture leaves nothing', '<p>before</p><img src="https://example.com/a.png" alt="chart"><p>after</p>', ['before', 'after']],
    ['a rule and a video leave nothing', '<p>one</p><hr><video src="https://example.com/v.mp4"></video><p>two</p>', ['one', 'two']],
  ])('pasted HTML: %s', (_name, html, texts) => {
    const blocks = composer().tryParseHTMLToBlocks(html) as Shown[];
    expect(kinds(blocks).every((k) => TEXT_KINDS.includes(k))).toBe(true);
    expect(blocks.map(text).filter(Boolean)).toEqual(texts);
  });
});

describe('a message opened for editing', () => {
  const p = (s: string) => ({ type: 'paragraph', content: [{ type: 'text', text: s, styles: {} }] });

  it.each<[string, unknown[], string[], string[]]>([
    ['text blocks stay as written', [{ type: 'heading', props: { level: 2 }, content: [{ type: 'text', text: 'Plan', styles: {} }] }, p('go')], ['heading', 'paragraph'], ['Plan', 'go']],
    ['a table gives a paragraph per cell with text', [p('Totals'), { type: 'table', content: { type: 'tableContent', rows: [{ cells: [[{ type: 'text', text: 'a', styles: {} }], { type: 'tableCell', content: [{ type: 'text', text: 'b', styles: {} }] }] }, { cells: [[]] }] } }], ['paragraph', 'paragraph', 'paragraph'], ['Totals', 'a', 'b']],
    ['a picture goes, its nested text stays', [{ type: 'image', props: { url: 'https://example.com/a.png' }, children: [p('caption line')] }], ['paragraph'], ['caption line']],
    ['another kind with text becomes a paragraph', [{ type: 'toggleListItem', content: [{ type: 'text', text: 'more', styles: {} }], children: [{ type: 'divider' }] }], ['paragraph'], ['more']],
    ['only a picture leaves one empty paragraph', [{ type: 'image', props: { url: 'https://example.com/a.png' } }], ['paragraph'], ['']],
  ])('%s', (_name, body, expectedKinds, expectedTexts) => {
    const editor = composer(draftBlocks(JSON.stringify(body)));
    const doc = editor.document as Shown[];
    expect(kinds(doc)).toEqual(expectedKinds);
    expect(doc.map(text)).toEqual(expectedTexts);
  });

  it('splits a plain-text body at line feeds, keeping empty lines', () => {
    expect(draftBlocks('one\n\n[two]')).toEqual([{ type: 'paragraph', content: 'one' }, { type: 'paragraph' }, { type: 'paragraph', content: '[two]' }]);
  });
});

describe('a pasted table', () => {
  const clipboard = (flavours: Record<string, string>) => ({ getData: (type: string) => flavours[type] ?? '' });

  it.each<[string, Record<string, string>, string | null]>([
    ['HTML with a table pastes its plain text', { 'text/html': '<table><tr><td>Q1</td><td>Q2</td></tr></table>', 'text/plain': 'Q1\tQ2' }, 'Q1\tQ2'],
    ["an editor's own copy with a table", { 'blocknote/html': '<table class="x"><tr><td>a</td></tr></table>', 'text/plain': 'a' }, 'a'],
    ['a Markdown table', { 'text/plain': '| a | b |\n| --- | :-: |\n| 1 | 2 |' }, '| a | b |\n| --- | :-: |\n| 1 | 2 |'],
    ['HTML without a table is left to the editor', { 'text/html': '<p><b>hi</b></p>', 'text/plain': 'hi' }, null],
    ['a Markdown list is left to the editor', { 'text/plain': '- one\n- two' }, null],
    ['a table without a plain flavour is left to the editor', { 'text/html': '<table><tr><td>x</td></tr></table>' }, null],
  ])('%s', (_name, flavours, expected) => {
    expect(pastedTableText(clipboard(flavours))).toBe(expected);
  });
});
