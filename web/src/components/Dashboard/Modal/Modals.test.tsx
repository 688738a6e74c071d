import { beforeEach, describe, expect, it } from 'vitest';
import { lazy } from 'react';
import { act, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation, useNavigate, type NavigateFunction } from 'react-router';
import { useDashboardStore } from '../../stores/dashboard-state';
import { Modals, type DialogRegistry, type DialogScreen } from './Modals';

// Small stand-ins for dialog screens: each shows its type and payload and
// closes itself the way real dialogs do.
function screenFor(type: string) {
  const Screen: DialogScreen = ({ file }) => (
    <div role="dialog" aria-label={type} data-payload={JSON.stringify(file ?? null)}>
      <button onClick={() => useDashboardStore.getState().setModal()}>close</button>
    </div>
  );
  return lazy(async () => ({ default: Screen }));
}
const registry: DialogRegistry = {
  project: screenFor('project'),
  inviteUser: screenFor('inviteUser'),
  search: screenFor('search'),
  task: screenFor('task'),
};

const seen: { pathname: string; search: string; navigate?: NavigateFunction; keys: string[] } = { pathname: '', search: '', keys: [] };
function Probe() {
  const location = useLocation();
  seen.navigate = useNavigate();
  seen.pathname = location.pathname;
  seen.search = location.search;
  if (seen.keys.at(-1) !== location.key) seen.keys.push(location.key);
  return null;
}

function host(at = '/overview', dialogs: DialogRegistry = registry) {
  return render(
    <MemoryRouter initialEntries={[at]}>
      <Routes>
        <Route
          path="*"
          element={
            <>
              <Modals dialogs={dialogs} alwaysMounted={[]} />
              <Probe />
            </>
          }
        />
      </Routes>
    </MemoryRouter>,
  );
}

const open = (type?: string | null, file?: unknown) => act(() => useDashboardStore.getState().setModal(type, file));

beforeEach(() => {
  useDashboardStore.setState({ modal: undefined, gallery: undefined });
  seen.keys = [];
});

describe('dialog host', () => {
  it('draws the dialog of the open type with its payload, one at a time, and closes', async () => {
    host();
    expect(screen.queryByRole('dialog')).toBeNull();
    open('inviteUser', '5eed00000000000000000020');
    expect(await screen.findByRole('dialog', { name: 'inviteUser' })).toHaveAttribute('data-payload', '"5eed00000000000000000020"');
    open('search');
    expect(await screen.findByRole('dialog', { name: 'search' })).toHaveAttribute('data-payload', 'null');
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    act(() => screen.getByText('close').click());
    expect(useDashboardStore.getState().modal).toBeUndefined();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([null, ''])('an empty type (%j) closes the dialog', async (empty) => {
    host();
    open('project', { id: 's1' });
    await screen.findByRole('dialog', { name: 'project' });
    open(empty);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows nothing for a type outside the table, or one whose screen has not landed, and leaves the store alone', async () => {
    host();
    open('bogus', { x: 1 });
    open('welcomeuser');
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useDashboardStore.getState().modal).toEqual({ type: 'welcomeuser', file: undefined });
  });

  it('the built-in registry draws nothing until screens land', async () => {
    render(
      <MemoryRouter>
        <Modals />
      </MemoryRouter>,
    );
    open('project');
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('dialogs from the address', () => {
  it('?t= opens the task dialog by id and drops the query string in a new history entry', async () => {
    host('/5eed00000000000000000020/tasks?t=5eed00000000000000000100&x=1');
    expect(await screen.findByRole('dialog', { name: 'task' })).toHaveAttribute('data-payload', JSON.stringify({ id: '5eed00000000000000000100' }));
    expect(seen).toMatchObject({ pathname: '/5eed00000000000000000020/tasks', search: '' });
    expect(seen.keys).toHaveLength(2);
  });

  it('?f= opens the gallery on the file', async () => {
    host('/overview/files?f=5eed00000000000000000200');
    await waitFor(() => expect(useDashboardStore.getState().gallery).toEqual({ fileId: '5eed00000000000000000200', category: undefined }));
    expect(seen.search).toBe('');
    expect(useDashboardStore.getState().modal).toBeUndefined();
  });

  it('with both, only the task opens', async () => {
    host('/overview?f=5eed00000000000000000200&t=5eed00000000000000000100');
    await screen.findByRole('dialog', { name: 'task' });
    expect(useDashboardStore.getState().gallery).toBeUndefined();
    expect(seen.search).toBe('');
  });

  it('a ?t= that arrives while a task dialog is open waits until it closes', async () => {
    host('/overview');
    open('task', { id: 'first' });
    await screen.findByRole('dialog', { name: 'task' });
    act(() => seen.navigate!('/overview?t=second'));
    await new Promise((r) => setTimeout(r, 20));
    expect(useDashboardStore.getState().modal?.file).toEqual({ id: 'first' });
    expect(seen.search).toBe('?t=second');
    act(() => screen.getByText('close').click());
    await waitFor(() => expect(useDashboardStore.getState().modal?.file).toEqual({ id: 'second' }));
    expect(seen.search).toBe('');
  });
});
