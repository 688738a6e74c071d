import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { GET_USER } from '../../js/graphql/workspace';
import { fakeServer, fullUser, ME, signIn, signOut, wrapper } from '../../hooks/users/workspace-fixture';
import { PageViews } from './PageViews';

type TestWindow = Window & { dataLayer?: Array<Record<string, unknown>> };

beforeEach(() => {
  vi.stubEnv('DEV', false);
  vi.stubEnv('PROD', true);
  vi.stubEnv('MODE', 'production');
  (window as TestWindow).dataLayer = [];
  signIn();
});
afterEach(() => {
  vi.unstubAllEnvs();
  signOut();
  delete (window as TestWindow).dataLayer;
});

const views = () => (window as TestWindow).dataLayer!.filter((e) => e.event === 'virtualPageview');

describe('virtual page views', () => {
  it('are sent again when the signed-in user’s id or e-mail changes, not on other changes of the user', async () => {
    const server = fakeServer({});
    const Wrapper = wrapper(server, '/overview');
    render(<PageViews />, { wrapper: Wrapper });
    // The cookie's user before the record is in the cache.
    await vi.waitFor(() => expect(views()).toHaveLength(1));
    expect(views()[0]).toMatchObject({ virtualPath: '/overview', customerId: ME });

    const write = (extra: Record<string, unknown>) =>
      act(() => server.client.writeQuery({ query: GET_USER, data: { getUser: fullUser(ME, 'Dana', extra) as never } }));
    write({ email: 'dana@example.test' });
    await vi.waitFor(() => expect(views()).toHaveLength(2));
    const first = views()[1].hashedEmail;
    write({ email: 'dana@example.test', firstname: 'Danielle' });
    write({ email: 'dana.new@example.test' });
    await vi.waitFor(() => expect(views()).toHaveLength(3));
    expect(views()[2].hashedEmail).not.toBe(first);
    expect(views().every((v) => v.virtualPath === '/overview')).toBe(true);
  });
});
