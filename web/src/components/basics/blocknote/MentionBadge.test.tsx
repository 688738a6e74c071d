import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import type { Privat, User } from '../../../js/types';
import { ALEX, fakeServer, fullUser, ME, user, watchSignedInPage, wrapper } from '../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../stores/dashboard-state';
import { GET_PRIVATS } from '../../../js/graphql/lists';
import { GET_USER, GET_USERS } from '../../../js/graphql/workspace';
import MentionBadge from './MentionBadge';

const page = watchSignedInPage();

const privat = (id: string, members: string[]) => ({ __typename: 'Privat', id, logo: null, name: null, lastMessage: null, updated: null, unread: 0, users: members.map((m) => ({ __typename: 'User', id: m })) }) as Privat;

/** The workspace's cached lists, as the start-up prefetch leaves them, then the badge. */
async function setup(node: React.ReactNode) {
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getProjects: () => [],
    getPrivats: () => [privat('chat-with-alex', [ME, ALEX])],
    setAiConversation: () => ({ __typename: 'ConversationAi', id: 'ai-1', name: null, type: 'basic', createdAt: '2026-01-01T00:00:00.000Z', lastMessage: null }),
  });
  await Promise.all([GET_USER, GET_USERS, GET_PRIVATS].map((query) => server.client.query({ query })));
  const Wrapper = wrapper(server, '/overview');
  render(<Wrapper>{node}</Wrapper>);
  return server;
}

const dana = user(ME, 'Dana') as User;
const alex = user(ALEX, 'Alex') as User;

describe('mention badge', () => {
  it('shows an unknown person as the label alone, with no card', async () => {
    await setup(<MentionBadge type="user" label="Gone Person" />);
    await userEvent.hover(screen.getByText('@Gone Person'));
    expect(screen.queryByTestId('mention-card')).toBeNull();
  });

  it('refuses a chat with oneself with a toast and opens nothing', async () => {
    await setup(<MentionBadge type="user" label="Dana Test" user={dana} />);
    await userEvent.hover(screen.getByText('@Dana Test'));
    await userEvent.click(await screen.findByRole('button', { name: 'Open Chat' }));
    await waitFor(() => expect(page.toasts.map((t) => t.title)).toEqual(['You cannot chat with yourself']));
    expect(useDashboardStore.getState().chatId).toBeUndefined();
  });

  it("opens the private conversation with another member in the drawer", async () => {
    await setup(<MentionBadge type="user" label="Alex Test" user={alex} />);
    await userEvent.hover(screen.getByText('@Alex Test'));
    await userEvent.click(await screen.findByRole('button', { name: 'Open Chat' }));
    await waitFor(() => expect(useDashboardStore.getState().chatId).toBe('chat-with-alex'));
    expect(page.toasts).toEqual([]);
    useDashboardStore.getState().setChat();
  });

  it('looks a person up by id when given only the id', async () => {
    await setup(<MentionBadge type="user" label="Alex Test" entityId={ALEX} />);
    await userEvent.hover(screen.getByText('@Alex Test'));
    expect(await screen.findByTestId('mention-card')).toHaveTextContent('alex@example.test');
  });

  it.each([
    ['task', 'Ship it'],
    ['space', 'Engineering'],
    ['doc', 'Spec'],
    ['file', 'roadmap.pdf'],
  ])('shows an unknown %s as a pill with its label as tooltip', async (type, label) => {
    await setup(<MentionBadge type={type} label={label} />);
    const pill = screen.getByTitle(label);
    expect(pill).toHaveAttribute('data-mention', type);
    expect(pill).toHaveTextContent(label);
  });

  it('shows the assistant as @brain, whose card starts a new assistant conversation', async () => {
    useDashboardStore.getState().setModal('task', { id: 't1' });
    const server = await setup(<MentionBadge type="ai" label="Brain" />);
    expect(screen.getByText('@brain')).toHaveAttribute('data-mention', 'ai');
    await userEvent.hover(screen.getByText('@brain'));
    expect(await screen.findByTestId('mention-card')).toHaveTextContent('Tessarune Brain');
    await userEvent.click(screen.getByRole('button', { name: 'Open Chat AI' }));
    await waitFor(() => expect(server.location.pathname).toBe('/chats/ai-1'));
    expect(server.calls.find((c) => c.operation === 'SetAiConversation')?.variables).toEqual({ type: 'basic' });
    expect(useDashboardStore.getState().modal).toBeUndefined();
  });
});
