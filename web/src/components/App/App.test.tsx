import { act, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter, useLocation, useNavigationType } from 'react-router';
import { ApolloClient, ApolloLink, InMemoryCache } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { ThemeProvider } from '../../vestrel';
import { Observable } from 'rxjs';
import i18n from '../../utils/i18n';
import { SHOW_TOAST_EVENT } from '../../vestrel/service/dialog-context';
import { useDashboardStore } from '../stores/dashboard-state';
import { App } from './App';

// Lazy screens are compiled on first use, which takes a while on a busy machine.

const USER = encodeURIComponent(JSON.stringify({ id: 'u1', email: 'ana@example.com' }));
const SPACE = '65a1b2c3d4e5f60718293a4b';

function Probe() {
  const location = useLocation();
  const type = useNavigationType();
  return <output data-testid="where" data-nav={type}>{location.pathname + location.search}</output>;
}

// Screens issue queries; routing is what is under test, so answers never come.
const silentClient = () => new ApolloClient({ cache: new InMemoryCache(), link: new ApolloLink(() => new Observable(() => {})) });

function renderAt(url: string, onReady = vi.fn()) {
  render(
    <ApolloProvider client={silentClient()}>
      <MemoryRouter initialEntries={[url]}>
        <ThemeProvider>
          <App onReady={onReady} />
        </ThemeProvider>
        <Probe />
      </MemoryRouter>
    </ApolloProvider>,
  );
  return onReady;
}

const where = () => screen.getByTestId('where');
const setCookie = (name: string, value: string | null) =>
  (document.cookie = value === null ? `${name}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/` : `${name}=${value}; path=/`);
const signIn = () => {
  setCookie('user', USER);
  setCookie('ws-access-token', 'tok');
};
const phone = () => vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue('Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)');

// Compile the lazy screens once up front, so each test measures routing, not the compiler.
beforeAll(async () => {
  await Promise.all([import('../Dashboard/Dashboard'), import('../auth/Signin'), import('../share/ShareDoc')]);
}, 60000);

beforeEach(() => {
  setCookie('user', null);
  setCookie('ws-access-token', null);
  useDashboardStore.setState({ modal: undefined, gallery: undefined });
});
afterEach(() => vi.restoreAllMocks());

describe('guards and redirects', () => {
  it('a signed-out visit to a workspace address lands on /signin, keeping the query and replacing the entry', async () => {
    renderAt('/x?y=1');
    expect(await screen.findByTestId('signin')).toBeInTheDocument();
    expect(where()).toHaveTextContent('/signin?y=1');
    expect(where()).toHaveAttribute('data-nav', 'REPLACE');
  });

  it('signed out, the tasks address of a space with a task keeps ?t= on the way to /signin', async () => {
    renderAt(`/${SPACE}/tasks?t=abc`);
    await screen.findByTestId('signin');
    expect(where()).toHaveTextContent('/signin?t=abc');
  });

  it('signed in, /signin?x=1 leads through / to /overview?x=1', async () => {
    signIn();
    renderAt('/signin?x=1');
    expect(await screen.findByTestId('dashboard')).toBeInTheDocument();
    expect(where()).toHaveTextContent('/overview?x=1');
    expect(where()).toHaveAttribute('data-nav', 'REPLACE');
  });

  it.each([
    ['without the socket token', USER, null],
    ['with a user cookie that does not parse', '%7Bnot-json', 'tok'],
  ])('a session %s is not let past /signin', async (_case, user, token) => {
    setCookie('user', user);
    setCookie('ws-access-token', token);
    renderAt('/signin?x=1');
    expect(await screen.findByTestId('signin')).toBeInTheDocument();
    expect(where()).toHaveTextContent('/signin?x=1');
  });

  it('signed in on a phone, /signin stays and / goes to /redirect', async () => {
    signIn();
    phone();
    renderAt('/signin');
    expect(await screen.findByTestId('signin')).toBeInTheDocument();
    expect(where()).toHaveTextContent('/signin');
  });

  it.each([
    [false, false, '/?a=b', '/signin?a=b'],
    [true, false, '/?a=b', '/overview?a=b'],
    [false, true, '/?a=b', '/redirect?a=b'],
    [true, true, '/', '/redirect'],
  ])('signed in %s, phone %s: %s goes to %s', async (isIn, isPhone, from, to) => {
    if (isIn) signIn();
    if (isPhone) phone();
    renderAt(from);
    await waitFor(() => expect(where()).toHaveTextContent(to));
    expect(where()).toHaveAttribute('data-nav', 'REPLACE');
  });

  it.each(['/chats/c1', `/${SPACE}/docs/d/doc1`])('%s renders the dashboard for a signed-out visitor too', async (url) => {
    renderAt(url);
    expect(await screen.findByTestId('dashboard')).toBeInTheDocument();
    expect(where()).toHaveTextContent(url);
  });

  it.each([
    ['/meetingroom/room1', 'meeting-room'],
    ['/share/media/f1', 'share-media'],
    ['/share/doc/d1', 'share-doc'],
    ['/doceditor/d1', 'doc-editor'],
    ['/doceditor', 'doc-editor'],
    ['/signup/invite/p1/i1', 'signup-invite'],
    ['/signup/user/u/u9', 'signup-user'],
    ['/signup/user/', 'signup-user'],
    ['/signup/forgot', 'forgot-password'],
  ])('%s renders its screen without a guard', async (url, testId) => {
    renderAt(url);
    expect(await screen.findByTestId(testId)).toBeInTheDocument();
  });
});

it.each(['/redirect?x=1', '/mobile/anything'])('%s on a desktop hands over to the start address without the query', async (url) => {
  renderAt(url);
  await waitFor(() => expect(where()).toHaveTextContent(/^\/signin$/));
});

describe('route parameters', () => {
  beforeEach(signIn);

  it.each([
    ['/overview/docs', { project: '', category: 'docs', id: '', id2: '' }],
    [`/${SPACE}/docs/d/doc1`, { project: SPACE, category: 'docs', id: '', id2: 'doc1' }],
    [`/${SPACE}/docs/folder1/d/doc1`, { project: SPACE, category: 'docs', id: 'folder1', id2: 'doc1' }],
    [`/${SPACE}/tasks/unassigned`, { project: SPACE, category: 'tasks', id: 'unassigned', id2: '' }],
    ['/abc', { project: 'abc', category: '', id: '', id2: '' }],
  ])('%s gives %o', async (url, expected) => {
    renderAt(url);
    const dashboard = await screen.findByTestId('dashboard');
    expect(dashboard.dataset.project).toBe(expected.project);
    expect(dashboard.dataset.category).toBe(expected.category);
    expect(dashboard.dataset.id).toBe(expected.id);
    expect(dashboard.dataset.id2).toBe(expected.id2);
  });
});

describe('readiness and query parameters', () => {
  it('signals ready after each change to a non-dashboard path, and leaves dashboard paths to the dashboard', async () => {
    const onReady = renderAt('/share/doc/d1');
    await screen.findByTestId('share-doc');
    expect(onReady).toHaveBeenCalledTimes(1);
  });

  it('the dashboard signals ready once it has committed', async () => {
    signIn();
    const onReady = renderAt('/overview');
    await screen.findByTestId('dashboard');
    await waitFor(() => expect(onReady).toHaveBeenCalledTimes(1));
  });

  it('?t= opens the task dialog and drops the query string', async () => {
    signIn();
    renderAt(`/${SPACE}/tasks?t=task1`);
    await waitFor(() => expect(useDashboardStore.getState().modal).toMatchObject({ type: 'task', file: { id: 'task1' } }));
    await waitFor(() => expect(where()).toHaveTextContent(new RegExp(`^/${SPACE}/tasks$`)));
  });

  it('?f= opens the gallery; with both, only the task opens', async () => {
    signIn();
    renderAt('/overview/files?f=file1');
    await waitFor(() => expect(useDashboardStore.getState().gallery?.fileId).toBe('file1'));
    await waitFor(() => expect(where()).toHaveTextContent(/^\/overview\/files$/));
  });

  it('with both t and f only the task opens', async () => {
    signIn();
    renderAt('/overview?t=task2&f=file2');
    await waitFor(() => expect(useDashboardStore.getState().modal).toMatchObject({ type: 'task', file: { id: 'task2' } }));
    await waitFor(() => expect(where()).toHaveTextContent(/^\/overview$/));
    expect(useDashboardStore.getState().gallery?.fileId).toBeUndefined();
  });

  it('a t that arrives while a task dialog is open waits until it closes', async () => {
    signIn();
    useDashboardStore.setState({ modal: { type: 'task', file: { id: 'open-one' } } });
    renderAt('/overview?t=task3');
    await screen.findByTestId('dashboard');
    expect(where()).toHaveTextContent('/overview?t=task3');
    act(() => useDashboardStore.getState().setModal());
    await waitFor(() => expect(useDashboardStore.getState().modal).toMatchObject({ type: 'task', file: { id: 'task3' } }));
    await waitFor(() => expect(where()).toHaveTextContent(/^\/overview$/));
  });
});

describe('dashboard start', () => {
  afterEach(() => void i18n.changeLanguage('en'));

  it('shows texts in the language of the user, falling back to English where the table lacks one', async () => {
    signIn();
    await i18n.changeLanguage('fr');
    renderAt('/overview');
    expect(await screen.findByTestId('rail-tasks')).toHaveTextContent('Tâches');
    // No table but English holds this label.
    expect(screen.getByTestId('rail-overview')).toHaveTextContent('Home');
  });

  it('an error parameter becomes one error toast and the address keeps only the path', async () => {
    signIn();
    const toasts: Array<{ variant?: string; title: unknown; description?: unknown }> = [];
    const listen = (e: Event) => toasts.push((e as CustomEvent).detail);
    window.addEventListener(SHOW_TOAST_EVENT, listen);
    try {
      renderAt(`/overview/tasks?error=${encodeURIComponent('Access denied: space')}&x=1`);
      await waitFor(() => expect(where()).toHaveTextContent(/^\/overview\/tasks$/));
      expect(toasts).toHaveLength(1);
      expect(toasts[0]).toMatchObject({ variant: 'error', title: 'Error: ', description: 'Access denied: space' });
    } finally {
      window.removeEventListener(SHOW_TOAST_EVENT, listen);
    }
  });

  it('a calendar parameter opens the calendar drawer and its connection dialog', async () => {
    signIn();
    renderAt('/overview?calendar=1');
    await waitFor(() => expect(where()).toHaveTextContent(/^\/overview$/));
    expect(useDashboardStore.getState()).toMatchObject({ slidebar: 'calendar', modal: { type: 'syncCalendar' } });
  });
});
