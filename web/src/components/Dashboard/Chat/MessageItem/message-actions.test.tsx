import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChatItemType, Message, User } from '../../../../js/types';
import { GET_USER, GET_USERS } from '../../../../js/graphql/workspace';
import { ALEX, fakeServer, fullUser, ME, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { renderMessageBody } from '../../../../hooks/messages/use-message-renderer';
import { useChatStore } from '../../../stores/chat-state';
import MessageItem, { type ChatPanelType } from '.';
import { COPIED_MS } from './AnswerActions';
import type { AskAi } from './MessageMenu';
import { withRecentMessages } from './message-actions';

watchSignedInPage();
const chat: ChatItemType = { id: 'c1', type: 'private', name: 'Alex' };
const me = user(ME, 'Dana') as User;
const noop = () => undefined;

async function show(message: Partial<Message>, opts: { chatType?: ChatPanelType; isInThread?: boolean; on?: ChatItemType; askAi?: AskAi; retry?: { question: string; spaceId?: string } } = {}) {
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [me, user(ALEX, 'Alex')],
    getProjects: () => [],
    getPrivats: () => [],
    setMessage: (v) => ({ __typename: 'Message', id: 'srv1', body: v.body, type: 'text', createdAt: new Date().toISOString(), author: me, entities: [], reactions: [], replies: [], parentId: v.parentId, parent: null, file: null, privat: { __typename: 'Privat', id: 'c1' }, project: null, task: null, meetingroom: null }),
  });
  await Promise.all([GET_USER, GET_USERS].map((query) => server.client.query({ query })));
  const Wrapper = wrapper(server, '/chats/c1');
  const m = { id: 'm1', type: 'text', body: 'Ship the **beta** on Friday', createdAt: new Date(2026, 0, 1, 9, 5).toISOString(), author: user(ALEX, 'Alex'), reactions: [], ...message } as Message;
  render(
    <Wrapper>
      <MessageItem
        message={m}
        isFirst
        chat={opts.on ?? chat}
        chatType={opts.chatType}
        isInThread={opts.isInThread}
        user={me}
        renderMessage={(text, entities) => renderMessageBody(text, entities, false, [])}
        addReaction={noop}
        removeReaction={noop}
        askAi={opts.askAi}
        retry={opts.retry}
      />
    </Wrapper>,
  );
  return server;
}

const menuItems = async () => {
  await userEvent.click(screen.getByTestId('message-menu'));
  return (await screen.findAllByRole('menuitem')).map((i) => i.textContent);
};

afterEach(() => act(() => useChatStore.setState({ activeThread: undefined, draftMessage: undefined })));

describe('message menu', () => {
  const AI_ITEMS = ['Research on internet', 'Search in Tessarune', 'Generate task with AI', 'Generate doc with AI', 'Schedule meeting with AI'];

  it.each<[string, Partial<Message>, { isInThread?: boolean }, string[]]>([
    ["one's own text", { author: me }, {}, ['Reply', 'Edit', 'Delete', 'Create task', 'Create doc', ...AI_ITEMS]],
    ["one's own file", { author: me, type: 'file', file: { id: 'f', name: 'a.pdf', size: 1 } as unknown as Message['file'] }, {}, ['Reply', 'Delete', 'Create task', 'Create doc', ...AI_ITEMS]],
    ["someone else's", {}, {}, ['Reply', 'Create task', 'Create doc', ...AI_ITEMS]],
    ['one in a thread view', { author: me }, { isInThread: true }, ['Edit', 'Delete', 'Create task', 'Create doc', ...AI_ITEMS]],
  ])('of %s lists its items in order', async (_name, message, opts, items) => {
    await show(message, opts);
    expect(await menuItems()).toEqual(items);
  });

  it('hands the message to the assistant in its thread, then opens the thread beside the page', async () => {
    const server = await show({});
    await menuItems();
    await userEvent.click(screen.getByRole('menuitem', { name: 'Research on internet' }));
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'SetMessage')).toBe(true));
    const { variables } = server.calls.find((c) => c.operation === 'SetMessage')!;
    expect(variables).toMatchObject({ type: 'text', privat: 'c1', parentId: 'm1' });
    const [block] = JSON.parse(String(variables.body));
    expect(block.content).toHaveLength(1);
    expect(block.content[0].text).toBe('@brain This is a private chat — any task, doc, or meeting you create should stay visible only to me. Use this context when deciding where to file what you create.\n\nResearch the topic below using the latest public information.\n- Summarize the key findings in plain language.\n- Cite sources inline with links.\n- Flag anything that looks outdated, contested, or uncertain.\n\nTopic:\nShip the **beta** on Friday');
    expect(useChatStore.getState().activeThread?.id).toBe('m1');
  });

  it('in the drawer, Reply goes to the full-page conversation with the thread', async () => {
    const server = await show({}, { chatType: 'small' });
    await menuItems();
    await userEvent.click(screen.getByRole('menuitem', { name: 'Reply' }));
    await waitFor(() => expect(server.location).toEqual({ pathname: '/chats/c1', search: '?thread=m1' }));
    expect(useChatStore.getState().activeThread).toBeUndefined();
  });

  it('has Reply and Ask AI in the toolbar only on the full page outside threads', async () => {
    await show({}, { chatType: 'inline' });
    expect(screen.queryByTestId('toolbar-reply')).toBeNull();
    expect(screen.queryByTestId('toolbar-ask-ai')).toBeNull();
  });
});

describe('answer actions', () => {
  const ai: ChatItemType = { id: 'a1', type: 'ai', name: 'Notes' };

  it('copy the plain text and say so for two seconds', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    await show({ type: 'ai', body: 'All **green**' }, { on: ai });
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      await userEvent.click(screen.getByTestId('answer-copy'));
      expect(writeText).toHaveBeenCalledWith('All **green**');
      expect(screen.getByTestId('answer-copy').textContent).toBe('Copied!');
      await act(() => vi.advanceTimersByTimeAsync(COPIED_MS));
      expect(screen.getByTestId('answer-copy').textContent).toBe('Copy');
    } finally {
      vi.useRealTimers();
    }
  });

  it('mark an answer good or bad, a second press clearing it, and retry its question in the same scope', async () => {
    const askAi = vi.fn<AskAi>().mockResolvedValue(undefined);
    await show({ type: 'ai', body: 'Answer' }, { on: ai, askAi, retry: { question: 'What changed?', spaceId: 's1' } });
    const good = screen.getByRole('button', { name: 'Good response' });
    const bad = screen.getByRole('button', { name: 'Bad response' });
    await userEvent.click(good);
    expect(good.getAttribute('aria-pressed')).toBe('true');
    await userEvent.click(bad);
    expect([good.getAttribute('aria-pressed'), bad.getAttribute('aria-pressed')]).toEqual(['false', 'true']);
    await userEvent.click(bad);
    expect(bad.getAttribute('aria-pressed')).toBe('false');
    await userEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(askAi).toHaveBeenCalledWith({ message: 'What changed?', spaceId: 's1' });
    await userEvent.click(screen.getByRole('button', { name: 'Generate doc with AI' }));
    expect(askAi.mock.calls[1][0].message).toMatch(/^Create a document from the message below\.[\s\S]*Source message:\nAnswer$/);
  });

  it('are not offered on a question without text, nor on the answer being written', async () => {
    await show({ id: 'preview', type: 'ai', body: 'Half an ans' }, { on: ai });
    expect(screen.queryByTestId('answer-actions')).toBeNull();
  });

  it('a question has no marks and no retry', async () => {
    await show({ type: 'user', body: 'What changed?' }, { on: ai, askAi: vi.fn<AskAi>() });
    expect(screen.getByTestId('answer-actions')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Good response' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Retry' })).toBeNull();
  });
});

describe('recent messages as context', () => {
  it('follow the prompt, one line per row, the author by first name or "User"', () => {
    const rows = [
      { id: 'a', body: JSON.stringify([{ type: 'paragraph', content: [{ type: 'text', text: 'Is the build green?' }] }]), author: { id: 'x', firstname: 'Alex' } },
      { id: 'b', body: 'Yes', author: null },
    ] as unknown as Message[];
    expect(withRecentMessages('PROMPT', rows)).toBe('PROMPT\n\nFor context, here are the recent messages from this conversation:\nAlex: Is the build green?\nUser: Yes');
    expect(withRecentMessages('PROMPT', [])).toBe('PROMPT');
  });
});
