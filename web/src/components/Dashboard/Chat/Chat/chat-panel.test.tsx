import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render, renderHook, screen } from '@testing-library/react';
import type { ChatItemType, Message } from '../../../../js/types';

const asked = vi.hoisted(() => ({ calls: [] as { chat: string; message: string }[] }));
vi.mock('../../../../hooks/ai/use-ai-stream', () => ({
  useAiStream: (chat: string) => ({ loading: false, requestAI: async ({ message }: { message: string }) => void asked.calls.push({ chat, message }) }),
}));

import { fakeServer, wrapper } from '../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ChatHeader, ChatMembers } from './ChatHeader';
import { belongsTo, memberStack, nextAfterDelete, panelMembers } from './chat-panel';
import { usePendingAiMessage } from './use-pending-ai-message';

const person = (id: string, firstname: string | null, profileImg: string | null = null) => ({ id, firstname, profileImg });

describe('members', () => {
  it('keeps people with a picture or a first name, each once', () => {
    const users = [person('a', 'Ana'), person('b', null, '/b.png'), person('c', null), person('a', 'Ana'), null, { firstname: 'No id' }];
    expect(panelMembers({ users: users as never }).map((m) => m.id)).toEqual(['a', 'b']);
  });

  it.each([
    [3, 3, 0],
    [4, 4, 0],
    [6, 4, 2],
  ])('%i members: %i faces and %i more', (count, faces, more) => {
    const members = Array.from({ length: count }, (_, i) => person(`u${i}`, `User${i}`));
    expect(memberStack(members).shown).toHaveLength(faces);
    expect(memberStack(members).more).toBe(more);
  });

  it('six members show four avatars and "+2"', () => {
    const members = ['Ana', 'Ben', 'Cy', 'Di', 'Ed', 'Flo'].map((n) => person(n, n));
    render(<ChatMembers members={members} />);
    expect(screen.getAllByTestId('chat-member')).toHaveLength(4);
    expect(screen.getByTestId('chat-members-more')).toHaveTextContent('+2');
  });
});

describe('the next conversation after a delete', () => {
  const list = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
  it.each([
    ['a', 'b'],
    ['b', 'c'],
    ['c', 'b'],
  ])('deleting %s opens %s', (gone, next) => expect(nextAfterDelete(list, gone)).toBe(next));
  it('none is left after the last one', () => expect(nextAfterDelete([{ id: 'a' }], 'a')).toBeUndefined());
});

it("a thread belongs to its own conversation's panel", () => {
  const reply = { id: 'm1', task: { id: 't1' } } as unknown as Message;
  expect(belongsTo(reply, { id: 't1', type: 'task' })).toBe(true);
  expect(belongsTo(reply, { id: 't2', type: 'task' })).toBe(false);
  expect(belongsTo(reply, { id: 't1', type: 'private' })).toBe(true);
  expect(belongsTo(undefined, { id: 't1', type: 'task' })).toBe(false);
});

describe('header', () => {
  const server = () => fakeServer({});
  const task: ChatItemType = { id: 't1', type: 'task', name: 'Design the board', project: { id: 's1', name: 'Engineering' } as never };
  const room: ChatItemType = { id: 'r1', type: 'meetingroom', name: 'Weekly' };

  it.each([
    ['a meeting room on the meeting page', room, '/meetingroom/r1', 'Meeting Chat'],
    ['a task inside its dialog', task, '/s1/tasks', 'Task Chat'],
  ])('inline, %s is titled by where it is', (_name, chat, route, title) => {
    render(<ChatHeader chat={chat} type="inline" members={[]} />, { wrapper: wrapper(server(), route) });
    expect(screen.getByTestId('chat-header-title')).toHaveTextContent(title);
    expect(screen.queryByTestId('chat-full-page')).toBeNull();
  });

  it("in the drawer a task shows its name, its space, and the full-page and close buttons", () => {
    useDashboardStore.getState().setChat('t1');
    render(<ChatHeader chat={task} type="small" members={[]} />, { wrapper: wrapper(server(), '/s1/tasks') });
    expect(screen.getByTestId('chat-header-title')).toHaveTextContent('Design the board');
    expect(screen.getByTestId('chat-header-space')).toHaveTextContent('Engineering');
    screen.getByTestId('chat-close').click();
    expect(useDashboardStore.getState().chatId).toBeUndefined();
  });

  it('an AI conversation has the switcher, no members, and a new-conversation button', () => {
    const members = [person('a', 'Ana')];
    render(<ChatHeader chat={{ id: 'ai1', type: 'ai', name: null }} type="small" members={members} />, { wrapper: wrapper(server(), '/s1/tasks') });
    expect(screen.getByTestId('ai-switcher')).toHaveTextContent('AI Chat');
    expect(screen.queryByTestId('chat-members')).toBeNull();
    expect(screen.getByTestId('chat-new-ai')).toBeEnabled();
  });
});

describe('pending AI question', () => {
  beforeEach(() => {
    asked.calls.length = 0;
    useDashboardStore.getState().setPendingAiMessage();
  });
  afterEach(() => useDashboardStore.getState().setPendingAiMessage());

  it('is asked once by the conversation it names, and cleared', () => {
    useDashboardStore.getState().setPendingAiMessage('What changed?', 'ai1');
    const { rerender } = renderHook(({ id }) => usePendingAiMessage(id, true), { initialProps: { id: 'ai1' } });
    expect(asked.calls).toEqual([{ chat: 'ai1', message: 'What changed?' }]);
    expect(useDashboardStore.getState().pendingAiMessage).toBeUndefined();
    // A second question for the same opening waits.
    useDashboardStore.getState().setPendingAiMessage('And then?', 'ai1');
    rerender({ id: 'ai1' });
    expect(asked.calls).toHaveLength(1);
  });

  it('one meant for no conversation goes to the AI conversation that opens', () => {
    useDashboardStore.getState().setPendingAiMessage('Hello');
    renderHook(() => usePendingAiMessage('ai2', true));
    expect(asked.calls).toEqual([{ chat: 'ai2', message: 'Hello' }]);
  });

  it.each([
    ['meant for another conversation', 'ai9', true],
    ['in a conversation that is not an AI one', undefined, false],
  ])('is not sent when %s', (_name, target, isAi) => {
    useDashboardStore.getState().setPendingAiMessage('Not mine', target);
    renderHook(() => usePendingAiMessage('ai1', isAi));
    expect(asked.calls).toEqual([]);
    expect(useDashboardStore.getState().pendingAiMessage).toBe('Not mine');
  });
});
