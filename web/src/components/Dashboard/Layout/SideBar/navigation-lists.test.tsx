import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { ChatItemType } from '../../../../js/types';
import { chatEntries, unreadTotals } from './NavigationChat';
import { UnreadBadge } from './NavRow';

const chat = (id: string, type: ChatItemType['type'], minutesAgo: number | null, extra: Partial<ChatItemType> = {}): ChatItemType => ({
  id,
  type,
  name: id,
  lastMessage: minutesAgo === null ? null : new Date(Date.UTC(2025, 0, 1, 12) - minutesAgo * 60_000).toISOString(),
  ...extra,
});

const ALL = [
  chat('p1', 'private', 5, { unread: 2 }),
  chat('s1', 'space', 1, { unread: 150 }),
  chat('t1', 'task', 30, { unread: 1 }),
  chat('m1', 'meetingroom', 10),
  chat('a1', 'ai', 0),
  chat('a2', 'ai', 3, { isEmpty: true }),
  chat('x1', 'project', 20, { unread: 4 }),
  chat('p2', 'private', 60, { unread: 148 }),
];

describe('chat list entries', () => {
  it.each([
    ['people, all kinds, newest first', false, [], ['s1', 'p1', 'm1', 'x1', 't1', 'p2']],
    ['people, tasks only', false, ['task'], ['t1']],
    ['people, spaces (either name) and meetings', false, ['space', 'meetingroom'], ['s1', 'm1', 'x1']],
    ['the kind ai chosen with others leaves the people list as it is', false, ['ai', 'private'], ['p1', 'p2']],
    ['AI, without the empty ones', true, [], ['a1']],
  ])('%s', (_name, ai, kinds, ids) => expect(chatEntries(ALL, ai, kinds).map((c) => c.id)).toEqual(ids));

  it('counts unread per kind over every conversation', () => {
    expect(unreadTotals(ALL)).toEqual({ private: 150, task: 1, space: 154, meetingroom: 0 });
  });

  it.each([
    [0, null],
    [7, '7'],
    [99, '99'],
    [100, '99+'],
    [150, '99+'],
  ])('an unread badge for %i reads %s', (count, text) => {
    render(<UnreadBadge count={count} />);
    if (text === null) expect(screen.queryByTestId('unread-badge')).toBeNull();
    else expect(screen.getByTestId('unread-badge')).toHaveTextContent(text);
  });
});
