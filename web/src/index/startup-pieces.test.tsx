import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ChunkErrorBoundary } from '../components/App/ChunkErrorBoundary';
import { ChunkUnavailableError } from '../utils/lazy-with-retry';
import { page } from '../utils/page';
import { detectPlatform, getDisplayMode, isMobile } from '../utils/platform';
import { isDashboardRoute, isLightweightRoute } from '../utils/routes';
import { FallbackComponent } from './FallbackComponent';
import { polyfillRequestIdleCallback } from './polyfill';
import { scrambleFrame } from './QvLoading';
import { ReadySignal } from './ReadySignal';
import { initializeTheme } from './theme';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
  window.history.replaceState(null, '', '/');
});

describe('route classes', () => {
  it.each([
    ['/signin', true, false],
    ['/signin/x', false, false],
    ['/redirect', true, false],
    ['/signup/user/u/1', true, false],
    ['/mobile', true, false],
    ['/meetingroom/r1', true, false],
    ['/share/doc/d1', true, false],
    ['/doceditor/d1', true, true],
    ['/', false, true],
    ['/chats/c1', false, true],
    ['/overview/tasks', false, true],
    ['/65A1B2C3D4E5F60718293A4B/tasks', false, true],
    ['/abc', false, false],
  ])('%s: light %s, dashboard %s', (path, light, dashboard) => {
    expect(isLightweightRoute(path)).toBe(light);
    expect(isDashboardRoute(path)).toBe(dashboard);
  });
});

describe('platform and display mode', () => {
  it.each([
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', 'ios'],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile', 'android'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15', 'desktop'],
  ])('%s is %s', (ua, platform) => {
    vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(ua);
    expect(detectPlatform()).toBe(platform);
    expect(isMobile()).toBe(platform !== 'desktop');
  });

  it('is standalone when the display-mode query matches', () => {
    window.matchMedia = vi.fn().mockReturnValue({ matches: true }) as never;
    expect(getDisplayMode()).toBe('standalone');
    window.matchMedia = vi.fn().mockReturnValue({ matches: false }) as never;
    expect(getDisplayMode()).toBe('browser');
  });
});

describe('initial theme', () => {
  it.each([
    ['/signin', 'true', 'light'],
    ['/signup/verify', 'true', 'light'],
    ['/overview', 'true', 'dark'],
    ['/overview', 'yes', 'light'],
    ['/overview', null, 'light'],
  ])('%s with darkmode %s starts %s', (path, stored, theme) => {
    window.history.replaceState(null, '', path);
    if (stored !== null) localStorage.setItem('darkmode', stored);
    initializeTheme();
    expect(document.documentElement.getAttribute('data-theme')).toBe(theme);
  });
});

describe('idle-callback polyfill', () => {
  it('installs a timer-based pair only where missing', async () => {
    const win = { setTimeout: window.setTimeout.bind(window), clearTimeout: window.clearTimeout.bind(window) } as unknown as Window;
    polyfillRequestIdleCallback(win);
    // The clock is held still, so a busy machine cannot use up the 50 ms budget between steps.
    const now = vi.spyOn(Date, 'now').mockReturnValue(1_000);
    const deadline = await new Promise<IdleDeadline>((resolve) => win.requestIdleCallback(resolve));
    expect(deadline.didTimeout).toBe(false);
    expect(deadline.timeRemaining()).toBe(50);
    now.mockReturnValue(1_030);
    expect(deadline.timeRemaining()).toBe(20);
    now.mockReturnValue(1_080);
    expect(deadline.timeRemaining()).toBe(0);
    now.mockRestore();
    const ran = vi.fn();
    win.cancelIdleCallback(win.requestIdleCallback(ran));
    await new Promise((r) => setTimeout(r, 10));
    expect(ran).not.toHaveBeenCalled();

    const own = vi.fn();
    const native = { requestIdleCallback: own, cancelIdleCallback: own } as unknown as Window;
    polyfillRequestIdleCallback(native);
    expect(native.requestIdleCallback).toBe(own);
  });
});

describe('splash label scramble', () => {
  it('settles letters left to right and keeps spaces', () => {
    const random = () => 0; // always "A"
    expect(scrambleFrame('Docs', 0)).toHaveLength(4);
    expect(scrambleFrame('Docs', 0.2, random)).toBe('AAAA');
    expect(scrambleFrame('Docs', 0.45, random)).toBe('DAAA');
    expect(scrambleFrame('Docs', 0.6, random)).toBe('DoAA');
    expect(scrambleFrame('Docs', 0.95, random)).toBe('Docs');
    expect(scrambleFrame('A B', 0, random)).toBe('A A');
  });
});

describe('ReadySignal and the failure views', () => {
  it('ReadySignal calls onReady once', () => {
    const onReady = vi.fn();
    const { rerender } = render(<ReadySignal onReady={onReady} />);
    rerender(<ReadySignal onReady={onReady} />);
    expect(onReady).toHaveBeenCalledTimes(1);
  });

  it('the fallback offers Reload for stale code and Try again otherwise', () => {
    const reset = vi.fn();
    const { unmount } = render(<FallbackComponent error={new Error('Failed to fetch dynamically imported module: x')} resetError={reset} />);
    expect(screen.getByText('An error occurred: Failed to fetch dynamically imported module: x')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Reload' })).toBeInTheDocument();
    unmount();
    render(<FallbackComponent error="boom" resetError={reset} />);
    expect(screen.getByText('An error occurred: Unknown error')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(reset).toHaveBeenCalledTimes(1);
  });

  it('a chunk that stayed unavailable shows the failure view whose button reloads', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const reload = vi.spyOn(page, 'reload').mockImplementation(() => {});
    function Broken(): never {
      throw new ChunkUnavailableError(new Error('Failed to fetch dynamically imported module: x'));
    }
    render(
      <ChunkErrorBoundary>
        <Broken />
      </ChunkErrorBoundary>,
    );
    expect(screen.getByText('Oops! Something went wrong.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('other render errors pass the chunk boundary', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Broken(): never {
      throw new Error('plain');
    }
    expect(() =>
      render(
        <ChunkErrorBoundary>
          <Broken />
        </ChunkErrorBoundary>,
      ),
    ).toThrow('plain');
  });
});
