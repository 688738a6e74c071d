import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import i18n from '../../../../utils/i18n';
import { ThemeProvider } from '../../../../vestrel';
import { sound } from '../../../../js/sounds';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ALEX, fakeServer, fullUser, ME, space, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { event } from '../../../../hooks/events/event-fixture';
import type { Notification } from '../../../../js/types';
import { translateDescription } from './notification-text';
import { openNotification, type NotificationActions } from './open-notification';
import { countText, Notifications } from './Notifications';

vi.mock('../../../../js/sounds', async (original) => ({ ...(await original<object>()), sound: vi.fn() }));

describe('notification texts', () => {
  const es = i18n.getFixedT('es');
  it.each([
    ['Invited you to Roadmap 🚀', 'Te invitó a Roadmap 🚀'],
    // "Updated" comes before "Updated the": only the first "Updated" is replaced.
    ['Updated the Big deal 🔄', 'Actualizó the Big deal 🔄'],
    ['Fix login was Moved to Done 🚥', 'Fix login se movió a Done 🚥'],
    ['Shared a New File a $& b.png', 'Compartió un nuevo archivo a $& b.png'],
    ['Initiate a Task videocall 🎥', 'Inició una videollamada de la tarea 🎥'],
    ['mentioned you in Release checklist', 'mentioned you in Release checklist'],
    ['', ''],
  ])('%j in Spanish is %j', (text, shown) => {
    expect(translateDescription(text, es)).toBe(shown);
  });

  it('counts above 19 show as +20', () => {
    expect([0, 19, 20, 45].map(countText)).toEqual(['0', '19', '+20', '+20']);
  });
});

describe('opening a notification', () => {
  const t = i18n.getFixedT('en');
  const run = (n: Partial<Notification>, pathname = '/overview') => {
    const calls: unknown[][] = [];
    const record = (name: string) => (...args: unknown[]) => void calls.push([name, ...args]);
    const actions: NotificationActions = {
      pathname,
      navigate: record('navigate'),
      setChat: record('setChat'),
      setGallery: record('setGallery'),
      setModal: record('setModal'),
      gone: record('gone'),
      t,
    };
    openNotification({ id: 'n1', ...n } as Notification, actions);
    return calls;
  };
  const ev = { id: 'e1', title: 'Sync' };

  it.each<[string, Partial<Notification>, string, unknown[][]]>([
    ['a mention on the chats page', { type: 'mentions', task: { id: 't1' }, project: { id: 'p1' } } as never, '/chats', [['navigate', '/chats/t1']]],
    ['a reaction elsewhere', { type: 'reaction', privat: { id: 'v1' } } as never, '/p1/tasks', [['setChat', 'v1']]],
    ['a mention of a conversation that is gone', { type: 'mentions' }, '/overview', [['gone', 'This user', 'is no longer available']]],
    ['a file', { type: 'file', file: { id: 'f1' } } as never, '/overview', [['setGallery', 'f1']]],
    ['a removed recording', { type: 'recording' }, '/overview', [['gone', 'This file', 'was removed']]],
    ['a task', { type: 'task', task: { id: 't1' } } as never, '/overview', [['setModal', 'task', { id: 't1' }]]],
    ['a removed task', { type: 'taskUpdated' }, '/overview', [['gone', 'This Task', 'was removed']]],
    ['a document in a folder', { type: 'doc', project: { id: 'p1' }, doc: { id: 'd1', folder: { id: 'fo' } } } as never, '/overview', [['navigate', '/p1/docs/fo/d/d1']]],
    ['a document at the top', { type: 'doc', project: { id: 'p1' }, doc: { id: 'd1', folder: null } } as never, '/overview', [['navigate', '/p1/docs/d/d1']]],
    ['a removed document', { type: 'doc', project: { id: 'p1' } } as never, '/overview', [['gone', 'This Document', 'was removed']]],
    ['a removed report', { type: 'report', project: { id: 'p1' } } as never, '/overview', [['gone', 'This Report', 'was removed']]],
    ['a space', { type: 'space', project: { id: 'p1' } } as never, '/overview', [['navigate', '/p1']]],
    ['a removed space', { type: 'space' }, '/overview', [['gone', 'This Project', 'was removed']]],
    ['an event', { type: 'EventCreated', event: ev } as never, '/overview', [['setModal', 'event', ev]]],
    ['a removed event', { type: 'eventUpdated' }, '/overview', [['gone', 'This Meetingroom', 'was removed']]],
    ['anything else', { type: 'story', task: { id: 't1' } } as never, '/overview', []],
  ])('%s', (_name, n, pathname, expected) => {
    expect(run(n, pathname)).toEqual(expected);
  });

  it('an event with a meeting room opens the room in a window of its own', () => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    expect(run({ type: 'event', meetingroom: { id: 'R' } } as never)).toEqual([]);
    expect(open.mock.calls.map((c) => c[0])).toEqual([`${window.location.origin}/meetingroom/R`]);
    open.mockRestore();
  });
});

describe('the notification centre', () => {
  const page = watchSignedInPage();
  const SPACE = '5eed00000000000000000100';
  const at = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();
  const note = (id: string, minutes: number, fields: Record<string, unknown> = {}) => ({
    __typename: 'Notification',
    id,
    type: 'task',
    description: `Assign you to Task ${id} 🆕`,
    read: false,
    marked: false,
    author: { __typename: 'User', id: ALEX },
    project: { __typename: 'Project', id: SPACE },
    privat: null,
    task: { __typename: 'Task', id: `t-${id}`, name: `Task ${id}` },
    meetingroom: null,
    file: null,
    doc: null,
    event: null,
    createdAt: at(minutes),
    ...fields,
  });

  let stored: ReturnType<typeof note>[];
  beforeEach(() => {
    vi.mocked(sound).mockClear();
    stored = [note('n1', 10), note('n2', 20, { read: true })];
  });
  afterEach(() => useDashboardStore.getState().setModal());

  async function mount() {
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana'),
      getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex', { lastname: 'Moreno Ruiz' })],
      getProjects: () => [space(SPACE, 'Engineering', [ME, ALEX])],
      getNotifications: (v) => stored.slice(Number(v.after ?? 0), Number(v.after ?? 0) + Number(v.first)),
      readNotifications: () => {
        stored = stored.map((n) => ({ ...n, read: true }));
        return true;
      },
      markNotification: (v) => ({ ...stored.find((n) => n.id === v.notification)!, marked: true }),
      ediEvent: (v) => ({ ...event(String(v.id), Date.now(), 3_600_000), usersInvited: (v.invited as string[]).map((id) => ({ __typename: 'User', id })), usersAccepted: (v.accepted as string[]).map((id) => ({ __typename: 'User', id })), usersRejected: (v.rejected as string[]).map((id) => ({ __typename: 'User', id })) }),
    });
    const { GET_USER, GET_USERS } = await import('../../../../js/graphql/workspace');
    const { GET_PROJECTS } = await import('../../../../js/graphql/spaces');
    await server.client.query({ query: GET_USER });
    await server.client.query({ query: GET_USERS });
    await server.client.query({ query: GET_PROJECTS });
    const Wrapper = wrapper(server);
    render(
      <Wrapper>
        <ThemeProvider>
          <Notifications />
        </ThemeProvider>
      </Wrapper>,
    );
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'SubNotification')).toBe(true));
    return server;
  }
  const badge = () => screen.queryByTestId('notifications-badge')?.textContent ?? null;
  const openList = async () => {
    fireEvent.click(screen.getByTestId('topbar-notifications'));
    return screen.findByTestId('notifications-popover');
  };
  const rows = () => screen.getAllByTestId('notification-row');

  it("another member's notification sounds, toasts as it came, heads the list and counts; the user's own only toasts", async () => {
    const server = await mount();
    await waitFor(() => expect(badge()).toBe('1'));

    act(() => void server.push('subNotification', note('n3', 0, { description: 'Updated Task n3 🔄' })));
    await waitFor(() => expect(badge()).toBe('2'));
    expect(sound).toHaveBeenCalledWith('notification');
    expect(page.toasts.at(-1)).toMatchObject({ variant: 'info', title: 'Alex Moreno Ruiz', description: 'Updated Task n3 🔄' });

    act(() => void server.push('subNotification', note('n4', 0, { author: { __typename: 'User', id: ME } })));
    await waitFor(() => expect(page.toasts.at(-1)).toMatchObject({ title: 'Dana Test' }));
    expect(sound).toHaveBeenCalledTimes(1);
    expect(badge()).toBe('2');

    const list = await openList();
    expect(within(list).getAllByTestId('notification-row').map((r) => r.dataset.id)).toEqual(['n3', 'n1', 'n2']);
    // The author's first name and the first word of the last name; the text in the user's language.
    expect(within(rows()[0]).getByTestId('notification-author').textContent).toBe('Alex Moreno');
  });

  it('opening the list reads everything: the badge goes, the dots and the pill stay until each is clicked', async () => {
    const server = await mount();
    await waitFor(() => expect(badge()).toBe('1'));
    await openList();
    await waitFor(() => expect(badge()).toBeNull());
    expect(server.calls.filter((c) => c.operation === 'ReadNotifications')).toHaveLength(1);
    expect(screen.getAllByTestId('notification-dot')).toHaveLength(2);
    expect(screen.getByTestId('notifications-pill').textContent).toBe('2');

    fireEvent.click(rows()[0]);
    expect(useDashboardStore.getState().modal).toEqual({ type: 'task', file: { id: 't-n1' } });
    await waitFor(() => expect(screen.getAllByTestId('notification-dot')).toHaveLength(1));
    expect(server.calls.filter((c) => c.operation === 'MarkNotification').map((c) => c.variables)).toEqual([{ notification: 'n1' }]);
    expect(screen.getByTestId('notifications-pill').textContent).toBe('1');
  });

  it('scrolling to the bottom loads the next page after those loaded, until an empty page', async () => {
    stored = Array.from({ length: 45 }, (_, i) => note(`m${i}`, i + 1));
    const server = await mount();
    await openList();
    const list = await screen.findByTestId('notifications-list');
    const scrollToEnd = () => {
      Object.defineProperty(list, 'scrollHeight', { configurable: true, value: 1000 });
      Object.defineProperty(list, 'clientHeight', { configurable: true, value: 400 });
      list.scrollTop = 585;
      fireEvent.scroll(list);
    };
    const pages = () => server.calls.filter((c) => c.operation === 'GetNotifications').map((c) => c.variables.after ?? null);
    for (const loaded of [20, 40, 45]) {
      await waitFor(() => expect(rows()).toHaveLength(loaded));
      scrollToEnd();
      await waitFor(() => expect(pages().at(-1)).toBe(loaded));
    }
    await waitFor(() => expect(screen.queryByTestId('notifications-list')?.querySelector('[data-animate]')).toBeFalsy());
    scrollToEnd();
    await new Promise((r) => setTimeout(r, 50));
    expect(pages()).toEqual([null, 20, 40, 45]);
  });

  it("an answer from the list moves only the user's own place, from the freshest copy of the event", async () => {
    // The user had declined, was invited again, and Priya accepted after the notification went out.
    const PRIYA = '5eed0000000000000000000c';
    const refs = (...ids: string[]) => ids.map((id) => ({ __typename: 'User', id }));
    const invitation = event('e1', Date.now() + 86_400_000, 3_600_000, {
      title: 'Roadmap', author: { __typename: 'User', id: ALEX }, usersInvited: refs(ME, PRIYA), usersRejected: refs(ME),
    });
    stored = [note('n1', 5, { type: 'EventCreated', task: null, description: 'Invited you to Roadmap 🚀', event: invitation })];
    const server = await mount();
    await openList();
    // Priya's answer reached the cache; the notification's own copy is the same cached event.
    server.client.cache.modify({
      id: server.client.cache.identify({ __typename: 'Event', id: 'e1' }),
      fields: {
        usersInvited: (_v, { toReference }) => [toReference({ __typename: 'User', id: ME })!],
        usersAccepted: (_v, { toReference }) => [toReference({ __typename: 'User', id: PRIYA })!],
      },
    });
    fireEvent.click(await screen.findByTestId('notification-accept'));
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'ediEvent')).toBe(true));
    expect(server.calls.find((c) => c.operation === 'ediEvent')!.variables).toEqual({ id: 'e1', invited: [], accepted: [PRIYA, ME], rejected: [] });
    await waitFor(() => expect(page.toasts.at(-1)).toMatchObject({ variant: 'success', description: 'You have accepted to join the event 📅 Roadmap' }));
  });
});
