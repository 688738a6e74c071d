import { describe, expect, it, onTestFinished, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { fakeServer, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import type { Wall } from '../../../../js/types';
import Doc from './Doc';

// The body is the collaborative editor; the title is all this needs.
vi.mock('../../../basics/blocknote/LazyBlocknoteCollab', () => ({ LazyBlocknoteCollab: () => null }));
vi.mock('../../../../utils/data-layer/config', async (real) => ({ ...(await real<object>()), apiUrl: () => 'https://api.test/' }));

watchSignedInPage();

const SPACE = '5eed00000000000000000020';
const doc = { __typename: 'Wall', id: 'w1', title: 'Plan', emoji: null, cover: null, project: { __typename: 'Project', id: SPACE } } as unknown as Wall;

function typeTitle(text: string) {
  const title = document.getElementById('doc-title-area')!;
  fireEvent.focus(title);
  title.textContent = text;
  fireEvent.input(title);
}

describe('the doc title', () => {
  it('typed just before the window closes, leaves in a request that outlives the page', () => {
    const fetchMock = vi.fn(() => Promise.resolve(new Response('{}')));
    vi.stubGlobal('fetch', fetchMock);
    onTestFinished(() => {
      vi.unstubAllGlobals();
    });
    const server = fakeServer({ updateWall: (v) => ({ ...doc, title: v.title }) });
    const { unmount } = render(<Doc doc={doc} />, { wrapper: wrapper(server, `/${SPACE}/docs/d/w1`) });
    typeTitle('Plan B ');
    window.dispatchEvent(new PageTransitionEvent('pagehide'));

    expect(fetchMock).toHaveBeenCalledTimes(1);
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('https://api.test/');
    expect(init).toMatchObject({ method: 'POST', credentials: 'include', keepalive: true });
    const sent = JSON.parse(init.body as string);
    expect(sent.query).toContain('updateWall');
    expect(sent.variables).toEqual({ wall: 'w1', title: 'Plan B' });
    // Sent once: the page's own teardown has nothing left to save.
    unmount();
    expect(server.calls.filter((c) => c.operation === 'UpdateWall')).toEqual([]);
  });

  it('typed and then left for another page of the app, is saved through the client', () => {
    const server = fakeServer({ updateWall: (v) => ({ ...doc, title: v.title }) });
    const { unmount } = render(<Doc doc={doc} />, { wrapper: wrapper(server, `/${SPACE}/docs/d/w1`) });
    typeTitle('Plan C');
    expect(screen.queryByText('Plan C')).not.toBeNull();
    unmount();
    expect(server.calls.filter((c) => c.operation === 'UpdateWall').map((c) => c.variables)).toEqual([{ wall: 'w1', title: 'Plan C' }]);
  });
});
