import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { useQuery } from '@apollo/client/react';
import { GET_EVENTS_CALENDAR } from '../js/graphql/events';
import { authPage } from './auth/auth-helpers';
import { tasksInCalendar, useCalendar } from './use-calendar';
import { fakeServer, ME, signIn, signOut, wrapper } from './users/workspace-fixture';

const account = (id: string, type: 'google' | 'feature', fields: Record<string, unknown> = {}) => ({
  __typename: 'CalendarAccount', id, type, email: type === 'google' ? `${id}@gmail.com` : null, picture: null, feature: null, active: true, ...fields,
});
const calendar = (id: string, accountId: string, selected: boolean) => ({
  __typename: 'Calendar', id, synced: { __typename: 'CalendarAccount', id: accountId }, selected, googleid: `g-${id}`, summary: `Calendar ${id}`, description: '', backgroundColor: '#33b679',
});

beforeEach(() => signIn());
afterEach(() => {
  signOut();
  vi.restoreAllMocks();
});

describe('tasks in the calendar', () => {
  it.each([
    ['no account at all', [], true],
    ['an active tasks account', [account('f', 'feature', { feature: 'tasks', active: true })], true],
    ['an inactive tasks account', [account('f', 'feature', { feature: 'tasks', active: false })], false],
    ['only a Google account', [account('g', 'google')], true],
  ] as const)('%s', (_what, accounts, shown) => expect(tasksInCalendar(accounts as never).shown).toBe(shown));
});

describe('useCalendar', () => {
  function setUp(accounts: Record<string, unknown>[], handlers: Record<string, (v: Record<string, unknown>) => unknown> = {}) {
    let held = accounts;
    const server = fakeServer({
      getCalendarAccounts: () => held,
      getCalendars: () => [calendar('c1', 'g1', true), calendar('c2', 'g2', false)],
      getEventsCalendar: () => [],
      removeCalendarAccount: (v) => {
        const gone = held.find((a) => a.id === v.account)!;
        held = held.filter((a) => a !== gone);
        return { __typename: 'CalendarAccount', id: gone.id, email: gone.email, picture: null };
      },
      ...handlers,
    });
    // The drawer watches the external items; the changes refetch them.
    const hook = renderHook(
      () => {
        useQuery(GET_EVENTS_CALENDAR);
        return useCalendar();
      },
      { wrapper: wrapper(server) },
    );
    return { server, hook };
  }

  it('chooses the first Google account, and the next Google one when the chosen account is removed', async () => {
    const { hook, server } = setUp([account('f1', 'feature', { feature: 'tasks' }), account('g1', 'google'), account('g2', 'google')]);
    await waitFor(() => expect(hook.result.current.selectedAccount).toBe('g1'));
    expect(hook.result.current.calendars).toEqual([
      { id: 'c1', selected: true, account: 'g1', googleid: 'g-c1', title: 'Calendar c1', description: '', backgroundColor: '#33b679' },
      expect.objectContaining({ id: 'c2', account: 'g2', selected: false }),
    ]);
    await act(() => hook.result.current.removeCalendarAccount('g1'));
    expect(hook.result.current.selectedAccount).toBe('g2');
    expect(hook.result.current.accounts.map((a) => a.id)).toEqual(['f1', 'g2']);
    const count = (name: string) => server.calls.filter((c) => c.operation === name).length;
    await waitFor(() => expect([count('GetCalendars'), count('GetEventsCalendar')]).toEqual([2, 2]));
  });

  it('creates the tasks account switched off on the first click, and refetches the external items', async () => {
    const { hook, server } = setUp([], {
      syncFeatureCalendar: (v) => account('f9', 'feature', { feature: v.feature, active: v.active }),
    });
    await waitFor(() => expect(hook.result.current.accounts).toEqual([]));
    expect(hook.result.current.selectedAccount).toBeUndefined();
    await act(async () => {
      await hook.result.current.syncFeatureCalendar({ sync: null, feature: 'tasks', active: false });
    });
    // No account yet: `sync` is left out, not sent as null.
    expect(server.calls.find((c) => c.operation === 'SyncFeatureCalendar')?.variables).toEqual({ feature: 'tasks', active: false });
    expect(hook.result.current.accounts).toEqual([expect.objectContaining({ id: 'f9', active: false })]);
    expect(tasksInCalendar(hook.result.current.accounts).shown).toBe(false);
    await waitFor(() => expect(server.calls.filter((c) => c.operation === 'GetEventsCalendar')).toHaveLength(2));
  });

  it('leaves for the connection with a state that names the page and the user', async () => {
    const assign = vi.spyOn(authPage, 'assign').mockImplementation(() => undefined);
    window.history.replaceState(null, '', '/overview?x=1');
    const { hook } = setUp([]);
    hook.result.current.handleGoogleCalendar();
    const to = new URL(assign.mock.calls[0][0]);
    expect(to.pathname).toBe('/api/oauth/google/start');
    const state = JSON.parse(new TextDecoder().decode(Uint8Array.from(atob(to.searchParams.get('state')!), (c) => c.charCodeAt(0))));
    expect(state).toEqual({ authType: 'calendar', redirectUri: `${window.location.origin}/overview?x=1`, userId: ME });
  });
});
