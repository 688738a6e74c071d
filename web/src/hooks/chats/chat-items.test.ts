import { afterEach, describe, expect, expectTypeOf, it } from 'vitest';
import i18n from '../../utils/i18n';
import { mapChatType } from '../../utils/constants';
import { colorsIcon } from '../../js/utils';
import type { ChatInfoType, ChatKind, ChatValues } from '../../js/types';
import { buildChatItems, convertToChatItem } from './chat-items';

afterEach(() => i18n.changeLanguage('en'));

describe('mapChatType', () => {
  it.each<[ChatKind, string]>([
    ['space', 'project'],
    ['project', 'project'],
    ['task', 'task'],
    ['private', 'privat'],
    ['ai', 'ai'],
    ['meetingroom', 'meetingroom'],
  ])('%s names its conversation with %s', (kind, variable) => {
    expect(mapChatType[kind]).toBe(variable);
  });
});

const at = (minute: number) => new Date(Date.UTC(2026, 2, 1, 10, minute)).toISOString();
const privat = (id: string, lastMessage: string | null, extra = {}) => ({ __typename: 'Privat', id, name: `Privat ${id}`, logo: null, lastMessage, updated: null, unread: 2, users: [], ...extra });
const space = (id: string, lastMessage: string | null, extra = {}) => ({ __typename: 'Project', id, name: `Space ${id}`, logo: null, color: '#0AC9EF', isPersonal: false, lastMessage, updated: null, unread: 1, ...extra });
const task = (id: string, createdAt: string, lastMessage: string | null, extra = {}) => ({
  __typename: 'Task', id, name: `Task ${id}`, cover: `/covers/${id}.png`, createdAt, lastMessage, updated: null, unread: 0,
  stateProject: { __typename: 'StateProject', id: 's', icon: 113 }, project: { __typename: 'Project', id: 'sp1' }, ...extra,
});
const ai = (id: string, createdAt: string, lastMessage: string | null, name: string | null = null) => ({ __typename: 'ConversationAi', id, name, type: 'chat', createdAt, lastMessage });
const room = (id: string, lastMessage: string | null, extra = {}) => ({ __typename: 'Meetingroom', id, name: `Room ${id}`, lastMessage, updated: null, unread: 0, createdAt: at(0), ...extra });

describe('the chat list', () => {
  it.each([
    {
      name: 'every kind, newest message first',
      sources: {
        privats: [privat('p1', at(5)), privat('p2', at(50))],
        spaces: [space('s1', at(30))],
        tasks: [task('t1', at(1), at(40))],
        ai: [ai('a1', at(2), at(45))],
        rooms: [room('r1', at(20))],
      },
      order: ['p2:private', 'a1:ai', 't1:task', 's1:space', 'r1:meetingroom', 'p1:private'],
    },
    {
      name: 'the personal space has no chat',
      sources: { spaces: [space('s1', at(3)), space('me', at(9), { isPersonal: true })] },
      order: ['s1:space'],
    },
    {
      name: 'a task is listed only once a message came after its creation',
      sources: { tasks: [task('t1', at(4), at(4)), task('t2', at(4), at(8)), task('t3', at(4), null)] },
      order: ['t2:task'],
    },
    {
      name: 'a blank AI conversation is listed under its creation time',
      sources: { ai: [ai('a1', at(7), null), ai('a2', at(3), at(6))], privats: [privat('p1', at(5))] },
      order: ['a1:ai', 'a2:ai', 'p1:private'],
    },
    {
      name: 'a failed or missing list leaves only the others',
      sources: { privats: undefined, spaces: [space('s1', at(1))], tasks: null, rooms: [room('r1', at(2))] },
      order: ['r1:meetingroom', 's1:space'],
    },
  ])('$name', ({ sources, order }) => {
    expect(buildChatItems(sources as never).map((c) => `${c.id}:${c.type}`)).toEqual(order);
  });

  it('builds each kind of entry field by field', () => {
    const spaceRecord = { __typename: 'Project', id: 'sp1', name: 'Engineering', logo: '/eng.png', color: '#0AC9EF', isPersonal: false };
    const resolve = (ref: { id?: string | null } | null | undefined) => (ref?.id === 'sp1' ? (spaceRecord as never) : undefined);
    const items = buildChatItems(
      {
        privats: [privat('p1', at(5), { logo: '/sam.png', updated: at(4) })],
        tasks: [task('t1', at(1), at(4), { __typename: undefined })],
        ai: [ai('a1', at(2), at(2), 'Release notes')],
        rooms: [room('r1', at(3), { project: { __typename: 'Project', id: 'sp1' } })],
      } as never,
      resolve,
    );
    const byId = Object.fromEntries(items.map((c) => [c.id, c]));
    expect(byId.p1).toEqual({ id: 'p1', name: 'Privat p1', logo: '/sam.png', type: 'private', update: at(4), unread: 2, lastMessage: at(5), isOptimistic: false });
    expect(byId.t1).toMatchObject({ logo: '/covers/t1.png', color: colorsIcon(113), type: 'task', project: spaceRecord, isOptimistic: true });
    expect(byId.a1).toEqual({
      id: 'a1', name: 'Release notes', logo: '/images/logos/Zorv.svg', type: 'ai', update: at(2), unread: 0, files: [], lastMessage: at(2),
      inactive: false, isOptimistic: false, isEmpty: true,
    });
    expect(byId.r1).toMatchObject({ logo: '/eng.png', color: '#0AC9EF', nameProject: 'Engineering', isPersonal: false, created: at(0), project: spaceRecord });
  });

  it('calls an unnamed AI conversation "AI Chat" with its day in the interface language', async () => {
    const created = '2026-03-14T10:00:00.000Z';
    expect(buildChatItems({ ai: [ai('a1', created, null)] } as never)[0].name).toBe('AI Chat Mar 14, 2026');
    await i18n.changeLanguage('de');
    expect(buildChatItems({ ai: [ai('a1', created, null)] } as never)[0].name).toBe('KI-Chat 14. März 2026');
  });

  it('keeps titles as the text they are, markup characters included', () => {
    const title = `<img src=x onerror="alert(1)"> & <b>Launch</b> &amp;`;
    const items = buildChatItems({ privats: [privat('p1', at(1), { name: title })], ai: [ai('a1', at(0), at(1), title)] } as never);
    expect(items.map((c) => c.name)).toEqual([title, title]);
    expect(convertToChatItem({ __typename: 'Project', id: 's', name: title })?.name).toBe(title);
  });
});

describe('convertToChatItem', () => {
  it.each([
    ['Privat', 'private'],
    ['Project', 'space'],
    ['Task', 'task'],
    ['Meetingroom', 'meetingroom'],
    ['ConversationAi', 'ai'],
    [undefined, 'ai'],
  ])('a %s record is a %s entry', (typename, kind) => {
    expect(convertToChatItem({ __typename: typename, id: 'x', name: 'X' })?.type).toBe(kind);
  });

  it('fills an entry from the record; a nameless meeting room is named after its author; none stays none', () => {
    const item = convertToChatItem({
      __typename: 'Meetingroom', id: 'r', name: null, author: { __typename: 'User', id: 'u', firstname: 'Alex' }, color: '#fff',
      createdAt: at(1), updatedAt: at(2), unread: 3, lastMessage: at(3), project: { id: 'sp' },
    });
    expect(item).toEqual({
      id: 'r', name: 'Meeting with Alex', logo: undefined, color: '#fff', type: 'meetingroom', created: at(1), update: at(2), unread: 3,
      project: { id: 'sp' }, lastMessage: at(3), isOptimistic: false,
    });
    expect(convertToChatItem({ __typename: 'Task', id: 't', stateProject: { icon: 132 }, color: '#000' })?.color).toBe(colorsIcon(132));
    expect(convertToChatItem(null)).toBeUndefined();
  });
});

describe('shared chat types', () => {
  it('name a conversation by its kind and id, and a place by kind', () => {
    expectTypeOf<ChatInfoType>().toEqualTypeOf<{ id: string; type: ChatKind }>();
    expectTypeOf<ChatValues>().toEqualTypeOf<Record<string, string>>();
  });
});
