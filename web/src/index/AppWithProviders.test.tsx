import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApolloClient, InMemoryCache, ApolloLink } from '@apollo/client';
import type { ReactNode } from 'react';

vi.mock('../vestrel', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../vestrel')>()),
  ThemeProvider: ({ children }: { children: ReactNode }) => children,
}));

// A switch that makes the dashboard throw while it renders.
const dashboardFails = vi.hoisted(() => ({ current: false }));
vi.mock('../components/Dashboard/Dashboard', async (importOriginal) => {
  const { default: Dashboard } = await importOriginal<typeof import('../components/Dashboard/Dashboard')>();
  return {
    default: (props: { onReady?: () => void }) => {
      if (dashboardFails.current) throw new Error('Dashboard exploded');
      return <Dashboard {...props} />;
    },
  };
});

import { AppWithProviders } from './AppWithProviders';

const USER = encodeURIComponent(JSON.stringify({ id: 'u1', email: 'ana@example.com' }));
const makeClient = async () => new ApolloClient({ link: ApolloLink.empty(), cache: new InMemoryCache() });

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((r) => (resolve = r));
  return { promise, resolve };
}

const splash = () => screen.queryByTestId('splash');
const endFade = () => fireEvent.transitionEnd(screen.getByTestId('splash'), { propertyName: 'opacity' });
/** Waits for the fade to begin; its fall-back timer may already have removed the splash on a slow machine. */
const fadeBegins = () => waitFor(() => expect(splash()?.getAttribute('data-state') ?? 'gone').not.toBe('loading'));
const finishFade = () => {
  if (splash()) endFade();
};

beforeAll(async () => {
  await Promise.all([import('../components/Dashboard/Dashboard'), import('../components/auth/Signin'), import('../components/share/ShareDoc')]);
}, 60000);

beforeEach(() => {
  document.cookie = 'user=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
});
afterEach(() => {
  dashboardFails.current = false;
  window.history.replaceState(null, '', '/');
  vi.restoreAllMocks();
});

describe('AppWithProviders', () => {
  it('on a workspace route the splash stays until the workspace is prepared and the dashboard has painted', async () => {
    document.cookie = `user=${USER}; path=/`;
    window.history.replaceState(null, '', '/overview');
    const prepared = deferred();
    const prepareWorkspace = vi.fn(() => prepared.promise);
    render(<AppWithProviders createClient={makeClient} prepareWorkspace={prepareWorkspace} />);

    await waitFor(() => expect(prepareWorkspace).toHaveBeenCalledTimes(1));
    expect(splash()).toHaveAttribute('data-state', 'loading');
    expect(screen.queryByTestId('dashboard')).toBeNull();

    await act(async () => prepared.resolve());
    expect(await screen.findByTestId('dashboard')).toBeInTheDocument();
    await fadeBegins();
    finishFade();
    await waitFor(() => expect(splash()).toBeNull());
  });

  it('on a workspace route, a render error shows the fallback view and the splash fades from above it', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    dashboardFails.current = true;
    document.cookie = `user=${USER}; path=/`;
    window.history.replaceState(null, '', '/overview');
    render(<AppWithProviders createClient={makeClient} prepareWorkspace={() => Promise.resolve()} />);

    expect(await screen.findByText('An error occurred: Dashboard exploded')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Try again' })).toBeInTheDocument();
    await fadeBegins();
    finishFade();
    await waitFor(() => expect(splash()).toBeNull());
  });

  it('a light route does not wait for the workspace and fades at once', async () => {
    window.history.replaceState(null, '', '/share/doc/d1');
    const prepareWorkspace = vi.fn(() => new Promise<void>(() => {}));
    render(<AppWithProviders createClient={makeClient} prepareWorkspace={prepareWorkspace} />);
    await fadeBegins();
    expect(prepareWorkspace).not.toHaveBeenCalled();
    expect(await screen.findByTestId('share-doc')).toBeInTheDocument();
  });

  it('when the GraphQL client cannot be created, the error is logged and the splash stays', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    window.history.replaceState(null, '', '/signin');
    render(<AppWithProviders createClient={() => Promise.reject(new Error('no client'))} />);
    await waitFor(() => expect(error).toHaveBeenCalled());
    expect(splash()).toHaveAttribute('data-state', 'loading');
    expect(screen.queryByRole('heading', { name: 'Sign in' })).toBeNull();
  });

  it('the splash is removed by a timer when no transition event arrives', async () => {
    window.history.replaceState(null, '', '/signin');
    render(<AppWithProviders createClient={makeClient} />);
    await fadeBegins();
    await waitFor(() => expect(splash()).toBeNull());
  });
});
