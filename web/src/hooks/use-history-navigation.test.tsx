import { act, render, screen, waitFor } from '@testing-library/react';
import { BrowserRouter, useNavigate } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { resetHistoryNavigationForTests, useHistoryNavigation } from './use-history-navigation';

let go: ReturnType<typeof useNavigate>;

function Controls() {
  go = useNavigate();
  const { canGoBack, canGoForward, goBack, goForward } = useHistoryNavigation();
  return (
    <div>
      <button type="button" disabled={!canGoBack} onClick={goBack}>
        back
      </button>
      <button type="button" disabled={!canGoForward} onClick={goForward}>
        forward
      </button>
    </div>
  );
}

// A second user of the hook, mounted later, sees the same furthest index.
function Late() {
  const { canGoForward } = useHistoryNavigation();
  return <output data-testid="late">{canGoForward ? 'forward' : 'none'}</output>;
}

const back = () => screen.getByRole('button', { name: 'back' });
const forward = () => screen.getByRole('button', { name: 'forward' });

function setup(withLate = false) {
  return render(
    <BrowserRouter>
      <Controls />
      {withLate && <Late />}
    </BrowserRouter>,
  );
}

beforeEach(() => {
  window.history.replaceState(null, '', '/start');
  resetHistoryNavigationForTests();
});

describe('useHistoryNavigation', () => {
  it('starts with neither direction, and steps back and forward through pushed places', async () => {
    setup();
    expect(back()).toBeDisabled();
    expect(forward()).toBeDisabled();

    act(() => go('/a'));
    act(() => go('/b'));
    expect(back()).toBeEnabled();
    expect(forward()).toBeDisabled();

    act(() => back().click());
    await waitFor(() => expect(window.location.pathname).toBe('/a'));
    await waitFor(() => expect(forward()).toBeEnabled());
    expect(back()).toBeEnabled();

    act(() => forward().click());
    await waitFor(() => expect(window.location.pathname).toBe('/b'));
    await waitFor(() => expect(forward()).toBeDisabled());
  });

  it('a new navigation after going back discards the places ahead', async () => {
    setup();
    act(() => go('/a'));
    act(() => go('/b'));
    act(() => back().click());
    await waitFor(() => expect(forward()).toBeEnabled());

    act(() => go('/c'));
    expect(window.location.pathname).toBe('/c');
    expect(forward()).toBeDisabled();
    expect(back()).toBeEnabled();
  });

  it('a replaced entry keeps the places ahead, and a later user of the hook shares them', async () => {
    const view = setup();
    act(() => go('/a'));
    act(() => go('/b'));
    act(() => back().click());
    await waitFor(() => expect(forward()).toBeEnabled());
    act(() => go('/a2', { replace: true }));
    expect(forward()).toBeEnabled();

    view.rerender(
      <BrowserRouter>
        <Controls />
        <Late />
      </BrowserRouter>,
    );
    expect(screen.getByTestId('late')).toHaveTextContent('forward');
  });
});
