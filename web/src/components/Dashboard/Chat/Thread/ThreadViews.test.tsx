import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatItemType, Message } from '../../../../js/types';
import { GET_MESSAGES } from '../../../../js/graphql/messages';
import { GET_USER, GET_USERS } from '../../../../js/graphql/workspace';
import { ALEX, fakeServer, fullUser, ME, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { InlineThreadView, ThreadView } from '.';

watchSignedInPage();

const PRIVAT = '5eed00000000000000000030';
const T0 = Date.UTC(2026, 2, 1, 10, 0);
const message = (id: string, minute: number, author: string, parentId: string | null = null): Record<string, unknown> => ({
  __typename: 'Message', id, body: `text ${id}`, type: 'text', author: { __typename: 'User', id: author }, file: null,
  createdAt: new Date(T0 + minute * 60_000).toISOString(), privat: { __typename: 'Privat', id: PRIVAT }, project: null, task: null, meetingroom: null,
  entities: [], reactions: [], parent: parentId ? { __typename: 'Message', id: parentId } : null, parentId, replies: [],
});
// Newest first, as the server pages them: a parent, its replies from two people, a reply to another message.
const cached = [
  message('r3', 5, ALEX, 'p'),
  message('other', 4, ALEX, 'q'),
  message('r2', 3, ME, 'p'),
  message('r1', 2, ME, 'p'),
  message('q', 1, ALEX),
  message('p', 0, ALEX),
];
const chat: ChatItemType = { id: PRIVAT, type: 'private' };

async function setup(view: 'column' | 'inline') {
  const server = fakeServer({ getUser: () => fullUser(ME, 'Dana'), getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')], getMessages: () => cached });
  await Promise.all([GET_USER, GET_USERS].map((query) => server.client.query({ query })));
  server.client.writeQuery({ query: GET_MESSAGES, variables: { privat: PRIVAT }, data: { getMessages: cached } });
  const Wrapper = wrapper(server, `/chats/${PRIVAT}`);
  const done = vi.fn();
  const parent = cached.at(-1) as unknown as Message;
  render(
    <Wrapper>
      {view === 'column' ? <ThreadView parentMessage={parent} chat={chat} onClose={done} /> : <InlineThreadView parentMessage={parent} chat={chat} onBack={done} />}
    </Wrapper>,
  );
  return done;
}

// jsdom lays nothing out and cannot scroll: the calls tell where the view was sent.
const scrolls = vi.fn();
beforeEach(() => {
  scrolls.mockClear();
  Element.prototype.scrollTo = scrolls as unknown as Element['scrollTo'];
});

describe('thread views', () => {
  it('show the parent, the count and its loaded replies oldest first, a new group where the author changes', async () => {
    await setup('inline');
    const replies = within(await screen.findByTestId('thread-replies'));
    expect((await replies.findAllByTestId('message-row')).map((r) => r.id)).toEqual(['message-r1', 'message-r2', 'message-r3']);
    expect(replies.getAllByTestId('message-author').map((a) => a.textContent)).toEqual(['Dana Test', 'Alex Test']);
    expect(screen.getByTestId('thread-count').textContent).toBe('3 replies');
    expect(screen.getAllByTestId('message-row')[0].id).toBe('message-p');
    expect(screen.getByTestId('composer')).toBeTruthy();
    // Opened at the bottom, once in the next frame and once more a moment later.
    await vi.waitFor(() => expect(scrolls).toHaveBeenCalledTimes(2));
    expect(scrolls.mock.calls.every(([o]) => o.behavior === 'auto')).toBe(true);
  });

  it('the inline view goes back', async () => {
    const back = await setup('inline');
    await userEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(back).toHaveBeenCalledTimes(1);
  });

  it('the column is as wide as the drawer, and dragging its edge resizes it within bounds; it closes', async () => {
    useDashboardStore.getState().setSlidebarWidth(400);
    const close = await setup('column');
    const column = screen.getByTestId('thread-view');
    expect(column.style.width).toBe('400px');
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(1400);
    const edge = screen.getByTestId('thread-resize');
    await userEvent.pointer([{ keys: '[MouseLeft>]', target: edge }]);
    window.dispatchEvent(new MouseEvent('mousemove', { clientX: 900 }));
    await vi.waitFor(() => expect(column.style.width).toBe('500px'));
    window.dispatchEvent(new MouseEvent('mousemove', { clientX: 100 }));
    await vi.waitFor(() => expect(column.style.width).toBe('600px'));
    window.dispatchEvent(new MouseEvent('mouseup'));
    await userEvent.click(screen.getByTestId('thread-close'));
    expect(close).toHaveBeenCalledTimes(1);
  });
});
