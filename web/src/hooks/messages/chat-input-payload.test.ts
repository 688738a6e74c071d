import { describe, expect, it } from 'vitest';
import { getChatInputPlaceholder, getChatInputSendPayload, editedHere } from './chat-input-payload';

const p = (...content: unknown[]) => ({ type: 'paragraph', props: {}, content, children: [] });
const t = (text: string) => ({ type: 'text', text, styles: {} });
const mention = (type: string, id: string, label: string) => ({ type: 'mention', props: { type, id, label } });
const send = (...document: unknown[]) => getChatInputSendPayload({ document });

describe('what the composer sends', () => {
  it.each<[string, unknown[]]>([
    ['nothing', []],
    ['two empty paragraphs', [p(), p()]],
    ['only blank lines', [p(t('   ')), p(t('\t')), p()]],
  ])('sends nothing for %s', (_name, doc) => {
    expect(send(...doc)).toBeNull();
  });

  it('drops leading and trailing empty paragraphs but keeps one between lines', () => {
    const payload = send(p(), p(t('one')), p(), p(t('two')), p(), p())!;
    expect(payload.blocks).toHaveLength(3);
    expect(payload.plainText).toBe('one\n\ntwo');
  });

  it('counts a user mention as "@", the label and a blank', () => {
    const payload = send(p(t('Hi '), mention('user', 'u1', 'Ana')))!;
    expect(payload.plainText).toBe('Hi @Ana ');
    expect(payload.entities).toEqual([{ type: 'user', idMention: 'u1', label: 'Ana', start: 3, end: 8 }]);
  });

  it('writes other mentions with "#" and links with their text', () => {
    const payload = send(p(mention('task', 't1', 'Launch'), { type: 'link', href: 'https://a.example', content: [t('site')] }))!;
    expect(payload.plainText).toBe('#Launch site');
    expect(payload.entities).toEqual([{ type: 'task', idMention: 't1', label: 'Launch', start: 0, end: 8 }]);
  });

  it('sends the assistant mention as the text "@brain " with no entity', () => {
    const payload = send(p(mention('ai', 'brain', 'Brain'), t('help')))!;
    expect(payload.plainText).toBe('@brain help');
    expect(payload.entities).toEqual([]);
    expect(JSON.stringify(payload.blocks)).not.toContain('"mention"');
  });
});

describe('composer placeholder', () => {
  it.each<[string, Parameters<typeof getChatInputPlaceholder>[0], string]>([
    ['an AI conversation', { chat: { id: 'a', type: 'ai' }, type: 'standard' }, 'chat_input.write_message_ai'],
    ['a compact panel', { chat: { id: 'a', type: 'private' }, type: 'small' }, 'chat_input.write_message_compact'],
    ['a task conversation', { chat: { id: 'a', type: 'task' }, type: 'standard' }, 'chat_input.write_message_compact'],
    ['a reply', { chat: { id: 'a', type: 'private' }, type: 'standard', replyingTo: { id: 'm' } }, 'chat_input.write_message_compact'],
    ['a full panel', { chat: { id: 'a', type: 'private' }, type: 'standard' }, 'chat_input.write_message'],
  ])('%s', (_name, args, key) => {
    expect(getChatInputPlaceholder(args)).toBe(key);
  });
});

describe('which composer edits a message', () => {
  const parent = { id: 'p' };
  it.each<[string, { id: string; parentId?: string | null; parent?: { id: string } | null } | undefined, { id: string } | undefined, boolean]>([
    ['a message of the list, in the conversation composer', { id: 'm' }, undefined, true],
    ['a message of the list, in a thread composer', { id: 'm' }, parent, false],
    ['a reply, in its thread composer', { id: 'r', parentId: 'p' }, parent, true],
    ['a reply known by its parent, in its thread composer', { id: 'r', parent: { id: 'p' } }, parent, true],
    ['a reply, in the conversation composer', { id: 'r', parentId: 'p' }, undefined, false],
    ["a reply, in another thread's composer", { id: 'r', parentId: 'q' }, parent, false],
    ['nothing being edited', undefined, parent, false],
  ])('%s', (_name, draft, replyingTo, taken) => {
    expect(editedHere(draft, replyingTo)).toBe(taken ? draft : undefined);
  });
});
