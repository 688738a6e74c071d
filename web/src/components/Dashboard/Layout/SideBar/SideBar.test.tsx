import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ApolloProvider } from '@apollo/client/react';
import { MemoryRouter, Route, Routes, useLocation, useNavigate, type NavigateFunction } from 'react-router';
import { getSidebarThemeColors } from '../../../../vestrel';
import { fakeServer, ME, SEED_TEAM, signIn, signOut, team, user } from '../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { SideBar } from './SideBar';
import type { RailChat } from './rail';

const colors = getSidebarThemeColors('default', false);
const router: { navigate?: NavigateFunction; path?: string; seen: string[] } = { seen: [] };

function Probe() {
  router.navigate = useNavigate();
  const { pathname, search } = useLocation();
  router.path = pathname + search;
  // The chat list takes the kind out of the address once it has read it: every address shown is kept.
  if (router.seen.at(-1) !== router.path) router.seen.push(router.path);
  return null;
}

function renderSideBar(route: string, props: { chats?: RailChat[]; onCreateAiConversation?: () => Promise<void> | void } = {}) {
  const server = fakeServer({
    getTeam: () => team(SEED_TEAM, 'Acme', null, [ME]),
    getUsers: () => [user(ME, 'Dana')],
  });
  const element = (
    <>
      <SideBar themeColors={colors} {...props} />
      <Probe />
    </>
  );
  return render(
    <ApolloProvider client={server.client}>
      <MemoryRouter initialEntries={[route]}>
        <Routes>
          <Route path="/chats/:chatid?" element={element} />
          <Route path="/:project/:category?/:id?/:id2?" element={element} />
        </Routes>
      </MemoryRouter>
    </ApolloProvider>,
  );
}

const rail = (key: string) => screen.getByTestId(`rail-${key}`);
const activeKeys = () =>
  screen.getAllByRole('button').filter((b) => b.dataset.active).map((b) => b.dataset.testid);

beforeEach(() => {
  router.seen = [];
  signIn();
});
afterEach(() => {
  signOut();
  useDashboardStore.setState({ isSidebarActive: true });
});

describe('Ask AI', () => {
  it('keeps the selection through the navigation that creating a conversation causes, then drops it', async () => {
    renderSideBar('/overview/tasks', { onCreateAiConversation: () => router.navigate!('/chats/new-ai?type=ai') });
    fireEvent.click(rail('askai'));
    await waitFor(() => expect(router.seen).toContain('/chats/new-ai?type=ai'));
    expect(activeKeys()).toEqual(['rail-askai']);
    expect(screen.getByTestId('panel-title')).toHaveTextContent('Ask AI');

    await act(() => router.navigate!('/chats/other?type=all'));
    expect(activeKeys()).toEqual(['rail-chats']);
    expect(screen.getByTestId('panel-title')).toHaveTextContent('Chats');
  });

  it('reuses an AI conversation nobody has written in instead of creating one', async () => {
    let created = 0;
    const chats: RailChat[] = [
      { id: 'busy', type: 'ai', __typename: 'ConversationAi', createdAt: '2026-01-01T10:00:00Z', lastMessage: '2026-01-02T10:00:00Z' },
      { id: 'blank', type: 'ai', __typename: 'ConversationAi', createdAt: '2026-01-03T10:00:00Z', lastMessage: '2026-01-03T10:00:00Z' },
    ];
    renderSideBar('/overview/tasks', { chats, onCreateAiConversation: () => void created++ });
    fireEvent.click(rail('askai'));
    await waitFor(() => expect(router.seen).toContain('/chats/blank?type=ai'));
    expect(created).toBe(0);
    expect(activeKeys()).toEqual(['rail-askai']);
  });

  it('a double click creates one conversation; a click after it has answered may create the next', async () => {
    let created = 0;
    let answer!: () => void;
    renderSideBar('/overview/tasks', {
      onCreateAiConversation: () => {
        created++;
        return new Promise<void>((resolve) => (answer = resolve));
      },
    });
    fireEvent.click(rail('askai'));
    fireEvent.click(rail('askai'));
    fireEvent.doubleClick(rail('askai'));
    expect(created).toBe(1);
    await act(async () => answer());
    fireEvent.click(rail('askai'));
    expect(created).toBe(2);
  });

  it('gives the chip back to the route when the creation is refused', async () => {
    renderSideBar('/overview/tasks', { onCreateAiConversation: () => Promise.reject(new Error('refused')) });
    fireEvent.click(rail('askai'));
    await waitFor(() => expect(activeKeys()).toEqual(['rail-tasks']));
    expect(screen.getByTestId('panel-title')).toHaveTextContent('Tasks');
    await act(() => router.navigate!('/overview/docs'));
    expect(activeKeys()).toEqual(['rail-docs']);
  });

  it('gives the chip to a section clicked before the Ask AI navigation has rendered', async () => {
    renderSideBar('/overview/tasks', { onCreateAiConversation: () => new Promise<void>(() => {}) });
    fireEvent.click(rail('askai'));
    expect(activeKeys()).toEqual(['rail-askai']);
    // The path stays the same: only the click itself can end the selection.
    fireEvent.click(rail('tasks'));
    await waitFor(() => expect(activeKeys()).toEqual(['rail-tasks']));
    expect(router.path).toBe('/overview/tasks');
    fireEvent.click(rail('askai'));
    fireEvent.click(rail('chats'));
    await waitFor(() => expect(activeKeys()).toEqual(['rail-chats']));
  });
});

describe('section switch', () => {
  it('switches the panel in the click, before the route renders', () => {
    renderSideBar('/overview/tasks');
    fireEvent.click(rail('files'));
    // The click's own update already names the new section.
    expect(screen.getByTestId('panel-title')).toHaveTextContent('Files');
    expect(screen.getByTestId('panel-lists').querySelector('[data-slot=spaces-tree]')).toHaveAttribute('data-category', 'files');
  });

  it('replays the list slide once per change of section, never on the first', async () => {
    renderSideBar('/overview/tasks');
    const lists = screen.getByTestId('panel-lists');
    // A replay takes the class off and puts it back: count the times it comes on.
    const has = (value: string | null) => (value ?? '').split(' ').includes('sidebar-panel-switch');
    let replays = 0;
    const observer = new MutationObserver((records) => {
      records.forEach((r, i) => {
        const after = i + 1 < records.length ? records[i + 1].oldValue : lists.getAttribute('class');
        if (!has(r.oldValue) && has(after)) replays++;
      });
    });
    observer.observe(lists, { attributes: true, attributeFilter: ['class'], attributeOldValue: true });
    try {
      await act(async () => {});
      expect(replays).toBe(0);

      // Pending section, then the route, then the pending section cleared: one section.
      fireEvent.click(rail('chats'));
      await waitFor(() => expect(router.seen).toContain('/chats?type=all'));
      await act(async () => {});
      expect(screen.getByTestId('panel-lists')).toHaveAttribute('data-list', 'chat');
      expect(replays).toBe(1);

      fireEvent.click(rail('docs'));
      await waitFor(() => expect(router.path).toBe('/overview/docs'));
      await act(async () => {});
      expect(replays).toBe(2);
    } finally {
      observer.disconnect();
    }
  });
});

it('shows no panel on the profile category, pinned or not', async () => {
  renderSideBar('/overview/profile');
  expect(screen.getByTestId('rail')).toBeInTheDocument();
  expect(screen.queryByTestId('secondary-panel')).toBeNull();
  fireEvent.click(screen.getByTestId('sidebar-pin'));
  expect(screen.getByTestId('sidebar')).toHaveAttribute('data-pinned', 'false');
  expect(screen.queryByTestId('secondary-panel')).toBeNull();
});
