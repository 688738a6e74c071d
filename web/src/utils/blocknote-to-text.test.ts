import { describe, expect, it } from 'vitest';
import { blocknoteToPlainText } from './blocknote-to-text';

const text = (t: string) => ({ type: 'text', text: t, styles: {} });
const body = (...blocks: unknown[]) => JSON.stringify(blocks);

describe('plain text of a message body', () => {
  it.each<[string, string | null | undefined, string]>([
    ['no body', undefined, ''],
    ['an empty body', '', ''],
    ['an older plain-text body', 'plain <b>words</b>', 'plain <b>words</b>'],
    ['JSON that is not a list', '{"a":1}', '{"a":1}'],
    ['text that only starts like JSON', '[not json', '[not json'],
    ['paragraphs', body({ type: 'paragraph', content: [text('Hi')] }, { type: 'paragraph', content: [text('there')] }), 'Hi\nthere'],
    ['a blank line between paragraphs', body({ content: [text('a')] }, { content: [] }, { content: [text('b')] }), 'a\n\nb'],
    ['a mention', body({ content: [text('Ask '), { type: 'mention', props: { type: 'user', id: 'u1', label: 'Sam' } }] }), 'Ask @Sam'],
    ['a link with text', body({ content: [{ type: 'link', href: 'https://x.test', content: [text('the plan')] }] }), 'the plan'],
    ['a link without text', body({ content: [{ type: 'link', href: 'https://x.test', content: [] }] }), 'https://x.test'],
    ['unknown inline items', body({ content: [text('a'), { type: 'emoji', props: {} }, text('b')] }), 'ab'],
    ['nested blocks', body({ content: [text('list')], children: [{ content: [text('item')] }] }), 'list\nitem'],
    ['blocks without text', body({ type: 'image', props: { url: 'x' } }), body({ type: 'image', props: { url: 'x' } })],
    ['surrounding blank lines', body({ content: [] }, { content: [text(' Hi ')] }, { content: [] }), 'Hi'],
  ])('%s', (_name, input, expected) => {
    expect(blocknoteToPlainText(input)).toBe(expected);
  });
});
