import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import type { ChatItemType } from '../../../../js/types';
import { GET_MESSAGES } from '../../../../js/graphql/messages';
import { GET_USER, GET_USERS } from '../../../../js/graphql/workspace';
import { ALEX, fakeServer, fullUser, ME, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import Messages from '.';

watchSignedInPage();

// How often a row is grouped with the one before it: to draw it, or to guess its height until it is measured.
const groupings = vi.hoisted(() => ({ count: 0 }));
vi.mock('../../../../hooks/messages/message-groups', async (original) => {
  const groups = await original<typeof import('../../../../hooks/messages/message-groups')>();
  const counted =
    <A extends unknown[], R>(fn: (...args: A) => R) =>
    (...args: A) => {
      groupings.count += 1;
      return fn(...args);
    };
  return { ...groups, startsGroup: counted(groups.startsGroup), estimateRowHeight: counted(groups.estimateRowHeight) };
});

const PRIVAT = '5eed00000000000000000030';
const T0 = Date.UTC(2026, 2, 1, 10, 0);
type Rec = Record<string, unknown>;
const message = (i: number): Rec => ({
  __typename: 'Message', id: `m${i}`, body: `text ${i}`, type: 'text', author: { __typename: 'User', id: i % 2 ? ALEX : ME }, file: null,
  createdAt: new Date(T0 + i * 60_000).toISOString(), privat: { __typename: 'Privat', id: PRIVAT }, project: null, task: null, meetingroom: null,
  entities: [], reactions: [], parent: null, replies: [],
});

/** 100 messages already in the cache, 10 older ones on the server. */
async function setup() {
  const cached = Array.from({ length: 100 }, (_, i) => message(i + 10)).reverse();
  const older = Array.from({ length: 10 }, (_, i) => message(i)).reverse();
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getMessages: (v) => (v.before ? older : cached),
    lastViewed: () => true,
  });
  await Promise.all([GET_USER, GET_USERS].map((query) => server.client.query({ query })));
  server.client.writeQuery({ query: GET_MESSAGES, variables: { privat: PRIVAT }, data: { getMessages: cached } });
  const chat: ChatItemType = { id: PRIVAT, type: 'private' };
  const Wrapper = wrapper(server, `/chats/${PRIVAT}`);
  render(<Wrapper><Messages chat={chat} /></Wrapper>);
  return server;
}

const rows = () => screen.getAllByTestId('message-row').map((r) => r.id);
const loaded = () => Number(screen.getByTestId('messages').dataset.rowCount);

/** jsdom lays nothing out: give the list a view of the given height and every row a height. */
function layout(view: number, row: number) {
  const saved = ['clientHeight', 'offsetHeight'].map((k) => [k, Object.getOwnPropertyDescriptor(HTMLElement.prototype, k)] as const);
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.dataset.testid === 'messages' ? view : 0;
    },
  });
  Object.defineProperty(HTMLElement.prototype, 'offsetHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.dataset.index !== undefined ? row : 0;
    },
  });
  return () => saved.forEach(([k, d]) => d && Object.defineProperty(HTMLElement.prototype, k, d));
}
const fetches = (server: Awaited<ReturnType<typeof setup>>) => server.calls.filter((c) => c.operation === 'GetMessages' && c.variables.before);

describe('message list', () => {
  // A view tall enough for every row, unless a test says otherwise.
  let restore = () => {};
  beforeEach(() => {
    restore = layout(1_000_000, 1);
  });
  afterEach(() => restore());

  it('mounts the newest 40 rows, reveals the cached ones 40 at a time near the top, and only then fetches', async () => {
    const server = await setup();
    expect(rows()).toHaveLength(40);
    expect(rows().at(-1)).toBe('message-m109');
    // After the grace period a list that does not fill the view (jsdom has no layout) loads older content itself.
    await waitFor(() => expect(rows()).toHaveLength(80));
    expect(fetches(server)).toHaveLength(0);
    // The row on top is held for two frames after each step; scrolling meanwhile loads nothing more.
    const scrollNearTop = () => fireEvent.scroll(screen.getByTestId('messages'));
    await waitFor(() => {
      scrollNearTop();
      expect(rows()).toHaveLength(100);
    });
    expect(fetches(server)).toHaveLength(0);
    await waitFor(() => {
      scrollNearTop();
      expect(fetches(server)).toHaveLength(1);
    });
    expect(fetches(server)[0].variables.before).toBe('m10');
    await waitFor(() => expect(rows()).toHaveLength(110));
    expect(rows()[0]).toBe('message-m0');
  });

  it('mounts only the rows near the view, the newest first', async () => {
    restore();
    restore = layout(600, 50);
    await setup();
    expect(loaded()).toBe(40);
    await waitFor(() => expect(rows().at(-1)).toBe('message-m109'));
    // Twelve rows fill the view; a margin of rows beyond it is mounted, not the whole window.
    expect(rows().length).toBeGreaterThanOrEqual(12);
    expect(rows().length).toBeLessThan(40);
  });

  it('groups only the rows it mounts when the reader scrolls, not every row held', async () => {
    restore();
    restore = layout(600, 50);
    await setup();
    await waitFor(() => expect(rows().at(-1)).toBe('message-m109'));
    const list = screen.getByTestId('messages');
    const before = rows();
    groupings.count = 0;
    // A scroll to where the list stands (the newest rows of 40 rows of 50 px in a view of 600 px) draws it again.
    list.scrollTop = 40 * 50 - 600;
    fireEvent.scroll(list);
    await waitFor(() => expect(rows().length).toBeGreaterThan(before.length));
    const mounted = rows().filter((id) => !before.includes(id)).length;
    expect(groupings.count).toBeLessThanOrEqual(mounted);
  });

  it('marks the conversation read as it opens', async () => {
    const server = await setup();
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'LastViewed' && c.variables.privat === PRIVAT)).toBe(true));
  });

  it('gives revealed rows a fade-in step, nearest first, capped at 12', async () => {
    // The steps last a moment after the reveal; a busy machine may render later than that, so the clock stands.
    const now = vi.spyOn(Date, 'now').mockReturnValue(Date.now());
    onTestFinished(() => now.mockRestore());
    await setup();
    await waitFor(() => expect(rows()).toHaveLength(80));
    const delays = screen.getAllByTestId('message-row').slice(0, 40).map((r) => r.style.animationDelay);
    expect(delays[39]).toBe('0ms');
    expect(delays[38]).toBe('30ms');
    expect(delays[0]).toBe('360ms');
  });
});
