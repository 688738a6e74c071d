import { describe, expect, it } from 'vitest';
import i18n from '../../../../utils/i18n';
import { activeRailKey, chatsAddress, findUnusedAiConversation, railLabel, RAIL, type RailChat } from './rail';
import { panelView, teamDisplayName } from './SecondaryContent';

const t = (key: string, fallback: string) => i18n.t(key, fallback);

describe('rail labels', () => {
  it.each([
    ['overview', 'Home'],
    ['tasks', 'Tasks'],
    ['askai', 'Ask AI'],
    ['chats', 'Chats'],
  ] as const)('%s reads %s', (key, label) => {
    expect(railLabel(t, RAIL[key].label)).toBe(label);
  });

  it('shows the capitalised key when the tables lack it, in any language', async () => {
    expect(railLabel(t, 'sidebar.unheardof')).toBe('Unheardof');
    await i18n.changeLanguage('de');
    try {
      expect(railLabel(t, RAIL.overview.label)).toBe('Home');
    } finally {
      await i18n.changeLanguage('en');
    }
  });
});

describe('active rail key', () => {
  it.each([
    [{ askAiSelected: true, pathname: '/overview/tasks', category: 'tasks' }, 'askai'],
    [{ askAiSelected: false, pathname: '/chats/abc', category: undefined }, 'chats'],
    [{ askAiSelected: false, pathname: '/5eed00000000000000000001/docs', category: 'docs' }, 'docs'],
    [{ askAiSelected: false, pathname: '/overview', category: undefined }, 'overview'],
  ])('%j → %s', (opts, key) => {
    expect(activeRailKey(opts)).toBe(key);
  });
});

const chat = (id: string, extra: Partial<RailChat> = {}): RailChat => ({ id, type: 'private', ...extra });

describe('chats icon address', () => {
  it.each([
    ['no conversations', [], '/chats?type=all'],
    ['only empty ones', [chat('a', { isEmpty: true, lastMessage: '2026-03-01' })], '/chats?type=all'],
    [
      'the newest visible one',
      [
        chat('old', { lastMessage: '2026-01-01T10:00:00Z' }),
        chat('blank', { isEmpty: true, lastMessage: '2026-05-01T10:00:00Z' }),
        chat('new', { lastMessage: '2026-02-01T10:00:00Z' }),
        chat('never'),
      ],
      '/chats/new?type=all',
    ],
  ] as const)('%s', (_, chats, address) => {
    expect(chatsAddress(chats)).toBe(address);
  });
});

describe('reusable AI conversation', () => {
  const created = '2026-02-01T10:00:00.000Z';
  it.each([
    ['no last message', [chat('ai', { __typename: 'ConversationAi', type: 'ai' })], 'ai'],
    ['last message at creation', [chat('ai', { __typename: 'ConversationAi', type: 'ai', createdAt: created, lastMessage: '2026-02-01T10:00:00Z' })], 'ai'],
    ['written in', [chat('ai', { __typename: 'ConversationAi', type: 'ai', createdAt: created, lastMessage: '2026-02-01T10:05:00Z' })], undefined],
    ['not an AI conversation', [chat('p', { __typename: 'Privat' })], undefined],
  ] as const)('%s', (_, chats, id) => {
    expect(findUnusedAiConversation(chats)?.id).toBe(id);
  });
});

describe('what the panel shows', () => {
  const base = { effective: null, pathname: '/overview/tasks', search: '', askAiSelected: false, category: 'tasks' };
  it.each([
    ['the route', {}, { list: 'spaces', title: 'tasks', previewCategory: undefined }],
    ['the route, no category', { pathname: '/overview', category: undefined }, { list: 'spaces', title: 'overview' }],
    ['a previewed section', { effective: 'files' }, { list: 'spaces', title: 'files', previewCategory: 'files' }],
    ['the chats preview', { effective: 'chat' }, { list: 'chat', mode: 'people', title: 'chats' }],
    ['the Ask AI preview', { effective: 'askai' }, { list: 'chat', mode: 'ai', title: 'askai' }],
    ['a chats route', { pathname: '/chats/x', search: '?type=all', category: undefined }, { list: 'chat', mode: undefined, title: 'chats' }],
    ['an AI chats route', { pathname: '/chats/x', search: '?type=ai', category: undefined }, { list: 'chat', mode: undefined, title: 'askai' }],
    ['the Ask AI selection', { pathname: '/chats/x', category: undefined, askAiSelected: true }, { list: 'chat', title: 'askai' }],
  ] as const)('%s', (_, change, view) => {
    expect(panelView({ ...base, ...change })).toMatchObject(view);
  });
});

it.each([
  [undefined, 'Tessarune'],
  ['app', 'Tessarune'],
  ['Acme', 'Acme'],
])('team name %s shows as %s', (name, shown) => {
  expect(teamDisplayName(name)).toBe(shown);
});
