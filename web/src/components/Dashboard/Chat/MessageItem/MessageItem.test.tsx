import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ChatItemType, Message, User } from '../../../../js/types';
import { GET_USER, GET_USERS } from '../../../../js/graphql/workspace';
import { ALEX, fakeServer, fullUser, ME, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { BRAIN_USER_ID } from '../../../../hooks/users/brain-user';
import { ASSISTANT_LOGO } from '../../../../hooks/chats/chat-items';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { renderMessageBody } from '../../../../hooks/messages/use-message-renderer';
import { useChatStore } from '../../../stores/chat-state';
import MessageItem, { videoSources } from '.';
import { bootstrapPercent } from './BrainBootstrapAnimation';

const page = watchSignedInPage();
const chat: ChatItemType = { id: 'c1', type: 'private', name: 'Alex' };
const me = user(ME, 'Dana') as User;

async function show(message: Partial<Message>, isFirst = true, on: ChatItemType = chat, isLastMessage = false) {
  const server = fakeServer({ getUser: () => fullUser(ME, 'Dana'), getUsers: () => [me, user(ALEX, 'Alex')], getProjects: () => [], getPrivats: () => [] });
  await Promise.all([GET_USER, GET_USERS].map((query) => server.client.query({ query })));
  const Wrapper = wrapper(server, '/chats/c1');
  const m = { id: 'm1', type: 'text', body: 'hi', createdAt: new Date(2026, 0, 1, 9, 5).toISOString(), author: user(ALEX, 'Alex'), ...message } as Message;
  return render(
    <Wrapper>
      <MessageItem message={m} isFirst={isFirst} isLastMessage={isLastMessage} chat={on} user={me} renderMessage={(text, entities) => renderMessageBody(text, entities, false, [])} />
    </Wrapper>,
  );
}

describe('message row', () => {
  it.each<[string, Partial<Message>, string, string | null]>([
    ['a member', {}, 'Alex Test', null],
    ['the assistant by its id', { author: { id: BRAIN_USER_ID, firstname: '', lastname: '' } as Message['author'] }, 'Tessarune Brain', ASSISTANT_LOGO],
    ['an answer of the assistant', { type: 'ai', body: 'Done', author: { id: 'x', firstname: 'Someone', lastname: '' } as Message['author'] }, 'Tessarune Brain', ASSISTANT_LOGO],
    ['a member who calls himself the assistant', { author: { id: 'spoof', firstname: 'Tessarune', lastname: 'Brain' } as Message['author'] }, 'Tessarune Brain', null],
  ])('the group header of %s', async (_name, message, name, logo) => {
    const { container } = await show(message);
    expect(screen.getByTestId('message-author').textContent).toBe(name);
    expect(container.querySelector('img')?.getAttribute('src') ?? null).toBe(logo);
    expect(container.querySelector('#message-m1')).not.toBeNull();
  });

  it('shows the time instead of the header on a later row of a group', async () => {
    await show({}, false);
    expect(screen.queryByTestId('message-author')).toBeNull();
    expect(screen.getByText('09:05')).toBeTruthy();
  });

  it('reads a thread of today as the count, "Today", " at " and the time', async () => {
    const today = new Date();
    today.setHours(8, 30, 0, 0);
    const reply = (id: string, createdAt: string) => ({ id, createdAt }) as Message;
    await show({ replies: [reply('r1', new Date(today.getTime() - 60_000).toISOString()), reply('r2', today.toISOString())] });
    expect(screen.getByTestId('thread-hint').textContent).toBe('2 repliesToday at 08:30');
  });

  it('shows a toast for an upload placeholder and opens the gallery for a sent picture', async () => {
    useDashboardStore.setState({ gallery: undefined });
    const { unmount } = await show({ type: 'file', file: { id: 'f1', type: 'image/png', progress: 40 } as unknown as Message['file'] });
    await userEvent.click(screen.getByTestId('message-media'));
    expect(page.toasts.at(-1)).toMatchObject({ title: 'Preview ', description: ' is not available yet' });
    expect(useDashboardStore.getState().gallery).toBeUndefined();
    unmount();
    await show({ type: 'file', file: { id: 'f2', type: 'image/png', url: 'https://img.example/a.png' } as unknown as Message['file'] });
    await userEvent.click(screen.getByTestId('message-media'));
    expect(useDashboardStore.getState().gallery).toMatchObject({ fileId: 'f2', category: { privat: 'c1' } });
  });

  it.each([
    ['a video with its address', { url: 'https://f/v.webm', base64: 'https://f/v.webm_preview' }, { src: 'https://f/v.webm', poster: 'https://f/v.webm_preview' }],
    ['a sent video: its thumbnail as poster, never as the video', { base64: 'https://f/v.webm_preview' }, { src: undefined, poster: 'https://f/v.webm_preview' }],
    ['an upload placeholder: its first frame as poster', { base64: 'data:image/png;base64,AAA' }, { src: undefined, poster: 'data:image/png;base64,AAA' }],
  ])('video box of %s', (_name, file, expected) => {
    expect(videoSources(file)).toEqual(expected);
  });

  it('names a removed file', async () => {
    await show({ type: 'file', file: null });
    expect(screen.getByTestId('message-file').textContent).toContain('File Removed');
  });
});

describe('an answer in an AI conversation', () => {
  const ai: ChatItemType = { id: 'a1', type: 'ai', name: 'Release notes' };
  const steps = [
    { label: 'Reading your tasks', status: 'completed' as const },
    { label: 'Checking the board', status: 'completed' as const },
  ];
  afterEach(() =>
    act(() => useChatStore.setState({ loadingStatus: null, thinkingSteps: [], bootstrapEvent: null, lastThinkingResult: null })),
  );

  it('shows the steps and the set-up card while nothing is written yet', async () => {
    useChatStore.setState({ loadingStatus: 'Thinking', thinkingSteps: steps, bootstrapEvent: { stage: 'bootstrap', phase: 'indexing', done: 3, total: 4 } });
    await show({ id: 'preview', type: 'ai', body: '' }, true, ai, true);
    expect(screen.getByTestId('ai-thinking').textContent).toContain('Checking the board');
    expect(screen.getByText('Setting up your Tessarune Brain')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('75');
  });

  it.each([
    [1, 'Thought for a moment'],
    [5, 'Thought for 5 seconds'],
  ])('on the last answer says how long it thought (%ss) and opens to the steps', async (seconds, label) => {
    useChatStore.setState({ lastThinkingResult: { seconds, steps, messageId: 'm1' } });
    await show({ type: 'ai', body: 'The board is **green**.' }, true, ai, true);
    expect(screen.queryByText('Reading your tasks')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: label }));
    expect(screen.getByText('Reading your tasks')).toBeTruthy();
    expect(screen.getByText('green').tagName).toBe('STRONG');
  });

  it('says nothing of the thinking on an earlier answer', async () => {
    useChatStore.setState({ lastThinkingResult: { seconds: 5, steps, messageId: 'm9' } });
    await show({ type: 'ai', body: 'Older answer' }, true, ai, false);
    expect(screen.queryByTestId('thinking-summary')).toBeNull();
  });

  it.each<[number | undefined, number | undefined, number | null]>([
    [3, 4, 75],
    [0, 4, 0],
    [9, 4, 100],
    [2, 0, null],
    [undefined, 4, null],
    [2, undefined, null],
  ])('a set-up event with %s of %s done fills %s percent', (done, total, percent) => {
    expect(bootstrapPercent({ done, total })).toBe(percent);
  });
});
