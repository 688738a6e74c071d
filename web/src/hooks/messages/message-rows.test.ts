import { describe, expect, it, vi } from 'vitest';
import type { ChatItemType, Message } from '../../js/types';
import type { MessageWithPartialFile } from '../../components/stores/chat-state';
import { messageRows, oldestMessageId, visibleMessages } from './message-rows';

const T0 = Date.UTC(2026, 2, 1, 10, 0);
const at = (seconds: number) => new Date(T0 + seconds * 1000).toISOString();
const msg = (id: string, seconds: number, extra: Partial<Message> = {}): Message => ({
  __typename: 'Message', id, body: `body ${id}`, type: 'text', author: { id: 'u1' }, createdAt: at(seconds), ...extra,
});
const ids = (list: { id: string }[]) => list.map((m) => m.id);

describe('visible messages', () => {
  it.each([
    { name: 'a reaction notice is hidden by its type', m: msg('a', 1, { type: 'reacted', body: 'Great work' }), activity: false, shown: false },
    { name: 'a mention notice is hidden by its type', m: msg('a', 1, { type: 'mentioned', body: 'see this' }), activity: true, shown: false },
    { name: 'a text that begins with "reacted" shows', m: msg('a', 1, { body: 'reacted quickly to the outage' }), activity: false, shown: true },
    { name: 'a text that begins with "mentioned" shows', m: msg('a', 1, { body: 'mentioned in the notes' }), activity: false, shown: true },
    { name: 'a video activity is hidden without activity', m: msg('a', 1, { type: 'videoactivity' }), activity: false, shown: false },
    { name: 'a video activity shows with activity', m: msg('a', 1, { type: 'videoactivity' }), activity: true, shown: true },
    { name: 'an activity shows with activity', m: msg('a', 1, { type: 'Activity' }), activity: true, shown: true },
    { name: 'a deleted message is hidden', m: msg('a', 1, { deleted: true }), activity: true, shown: false },
    { name: 'a message without author is hidden', m: msg('a', 1, { author: null }), activity: true, shown: false },
    { name: 'a thread reply is kept', m: msg('a', 1, { parent: { id: 'p' } }), activity: false, shown: true },
  ])('$name', ({ m, activity, shown }) => {
    expect(ids(visibleMessages([m], activity))).toEqual(shown ? ['a'] : []);
  });

  it.each([
    { name: 'out of order', list: [msg('b', 2), msg('c', 3), msg('a', 1)], order: ['c', 'b', 'a'] },
    { name: 'already newest first', list: [msg('c', 3), msg('b', 2), msg('a', 1)], order: ['c', 'b', 'a'] },
    { name: 'oldest first', list: [msg('a', 1), msg('b', 2), msg('c', 3)], order: ['c', 'b', 'a'] },
    { name: 'a row without a date counts as oldest', list: [msg('x', 0, { createdAt: undefined }), msg('b', 2), msg('a', 1)], order: ['b', 'a', 'x'] },
  ])('sorts newest first: $name', ({ list, order }) => {
    expect(ids(visibleMessages(list, false))).toEqual(order);
  });

  it('parses each row\'s date once, however long the list', () => {
    const list = Array.from({ length: 500 }, (_, i) => msg(`m${i}`, (i * 7919) % 500));
    const parse = vi.spyOn(Date, 'parse');
    const sorted = visibleMessages(list, false);
    expect(parse.mock.calls.length).toBeLessThanOrEqual(list.length);
    parse.mockRestore();
    expect(sorted.map((m) => Date.parse(m.createdAt!))).toEqual(list.map((m) => Date.parse(m.createdAt!)).sort((a, b) => b - a));
  });
});

const chatA: ChatItemType = { id: 'A', type: 'private' };
const preview = (id: string, privat: string): MessageWithPartialFile => ({ id, privat: { id: privat }, author: { id: 'u1' }, createdAt: at(100), file: { name: 'x.png' } });

describe('rows of the main list', () => {
  it('oldest first, thread replies left out, this conversation\'s placeholders last', () => {
    const all = visibleMessages([msg('m1', 1), msg('m2', 2), msg('r1', 3, { parentId: 'm1' }), msg('r2', 4, { parent: { id: 'm2' } })], false);
    const rows = messageRows(all, [preview('up1', 'A'), preview('upB', 'B')], chatA);
    expect(ids(rows)).toEqual(['m1', 'm2', 'up1']);
  });

  it('drops a placeholder once its real message is listed', () => {
    const all = visibleMessages([msg('up1', 5), msg('m1', 1)], false);
    expect(ids(messageRows(all, [preview('up1', 'A')], chatA))).toEqual(['m1', 'up1']);
  });

  it.each([
    { apart: 14, rows: ['real'] },
    { apart: -14, rows: ['real'] },
    { apart: 16, rows: ['temp-1', 'real'] },
  ])('an optimistic row and its confirmed copy $apart s apart show as $rows', ({ apart, rows }) => {
    const temp = msg('temp-1', 0, { body: 'same' });
    const real = msg('real', apart, { body: 'same' });
    expect(ids(messageRows(visibleMessages([temp, real], false), [], chatA)).sort()).toEqual([...rows].sort());
  });

  it('keeps an optimistic row whose twin has another author or body', () => {
    const rows = messageRows(visibleMessages([msg('temp-1', 0, { body: 'x' }), msg('real', 1, { body: 'y' })], false), [], chatA);
    expect(ids(rows)).toEqual(['temp-1', 'real']);
  });
});

describe('the paging cursor', () => {
  it('is the oldest message the server knows', () => {
    expect(oldestMessageId([msg('m3', 3), msg('temp-9', -50), msg('m1', 1), msg('m2', 2)])).toBe('m1');
    expect(oldestMessageId([])).toBeUndefined();
  });
});
