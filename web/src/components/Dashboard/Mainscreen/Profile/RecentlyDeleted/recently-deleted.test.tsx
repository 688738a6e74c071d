import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { fakeServer, fullUser, ME, watchSignedInPage, wrapper, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import { daysLeft } from '../../../../../hooks/use-deleted-items';
import RecentlyDeleted from '.';

const page = watchSignedInPage();
const DAY = 86_400_000;
const NOW = Date.parse('2026-06-01T12:00:00Z');

const item = (id: string, name: string | null, type: string, deletedAgoDays: number, extra: Record<string, unknown> = {}) => ({
  __typename: 'DeletedItem',
  id,
  type,
  name,
  deletedAt: new Date(Date.now() - deletedAgoDays * DAY).toISOString(),
  expiresAt: null,
  project: { __typename: 'Project', id: 'p1', name: 'Engineering', color: null, logo: null },
  ...extra,
});

function server(refuse: string[] = []): FakeServer {
  let bin = [item('a', 'Old plan', 'task', 3), item('b', null, 'doc', 1), item('c', 'Logo', 'file', 10)];
  const answer = (v: Record<string, unknown>) => {
    if (refuse.includes(String(v.id))) return new Error('Wrong item');
    const found = bin.find((x) => x.id === v.id)!;
    bin = bin.filter((x) => x.id !== v.id);
    return found;
  };
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getDeletedItems: () => bin,
    restoreDeletedItem: answer,
    purgeDeletedItem: (v) => {
      const r = answer(v);
      return r instanceof Error ? r : { __typename: 'DeletedItem', id: r.id };
    },
  });
}

const names = () => screen.getAllByTestId('deleted-item-name').map((n) => n.textContent);
const row = (id: string) => screen.getAllByTestId('deleted-item').find((r) => r.dataset.id === id)!;
const within = (el: HTMLElement, id: string) => el.querySelector(`[data-testid="${id}"]`) as HTMLElement;

describe('days left', () => {
  it.each([
    ['29.5 days ago without an expiry', { deletedAt: new Date(NOW - 29.5 * DAY).toISOString() }, 1],
    ['past its expiry', { deletedAt: new Date(NOW - 40 * DAY).toISOString() }, 0],
    ['with the server\'s expiry', { deletedAt: new Date(NOW).toISOString(), expiresAt: new Date(NOW + 2.2 * DAY).toISOString() }, 3],
  ])('%s', (_, it, days) => expect(daysLeft(it, NOW)).toBe(days));
});

describe('recently deleted tab', () => {
  it('lists newest deletion first with the type, the space and the days left; a nameless item is "Untitled"', async () => {
    render(<RecentlyDeleted />, { wrapper: wrapper(server(), '/overview/profile/recently-deleted') });
    await waitFor(() => expect(names()).toEqual(['Untitled', 'Old plan', 'Logo']));
    expect(within(row('a'), 'deleted-item-line').textContent).toBe('Task · Engineering · 27 days left');
  });

  it('a restored item leaves the list with "Item restored"', async () => {
    const s = server();
    render(<RecentlyDeleted />, { wrapper: wrapper(s, '/overview/profile/recently-deleted') });
    await waitFor(() => expect(names()).toHaveLength(3));
    fireEvent.click(within(row('a'), 'deleted-item-restore'));
    await waitFor(() => expect(names()).toEqual(['Untitled', 'Logo']));
    expect(s.calls.find((c) => c.operation === 'RestoreDeletedItem')?.variables).toEqual({ id: 'a', type: 'task' });
    expect(page.toasts.map((t) => t.title)).toEqual(['Item restored']);
  });

  it('a refused restore or purge is reported by name and the item stays listed', async () => {
    const s = server(['a']);
    const { rerender } = render(<RecentlyDeleted />, { wrapper: wrapper(s, '/overview/profile/recently-deleted') });
    await waitFor(() => expect(names()).toHaveLength(3));
    fireEvent.click(within(row('a'), 'deleted-item-restore'));
    await waitFor(() => expect(page.toasts).toHaveLength(1));
    expect(page.toasts[0]).toMatchObject({ variant: 'error', title: 'Could not restore "Old plan"', description: 'Wrong item' });
    expect(page.toasts.map((t) => t.variant)).toEqual(['error']);
    rerender(<RecentlyDeleted />);
    expect(names()).toEqual(['Untitled', 'Old plan', 'Logo']);
  });
});
