import { fireEvent, render, screen } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { svgPathProperties } from 'svg-path-properties';
import { ChunkErrorBoundary } from '../components/App/ChunkErrorBoundary';
import { ChunkUnavailableError } from '../utils/lazy-with-retry';
import { page } from '../utils/page';
import { detectPlatform, getDisplayMode, isMobile } from '../utils/platform';
import { isDashboardRoute, isLightweightRoute } from '../utils/routes';
import { FallbackComponent } from './FallbackComponent';
import { polyfillRequestIdleCallback } from './polyfill';
import { act } from '@testing-library/react';
import { interpolate } from 'flubber';
import { MARK_PETALS, QvLoading, SPLASH_SHAPES, cubicBezier, mixColour, morphPath, scrambleFrame } from './QvLoading';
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

describe('splash morph', () => {
  // jsdom lays out no SVG: outline lengths and points come from the path data, as a browser computes them.
  beforeAll(() => {
    const props = (el: Element) => svgPathProperties(el.getAttribute('d') ?? '');
    Object.assign(SVGElement.prototype, {
      getTotalLength(this: Element) {
        return props(this).getTotalLength();
      },
      getPointAtLength(this: Element, length: number) {
        return props(this).getPointAtLength(length);
      },
    });
  });
  afterAll(() => {
    delete (SVGElement.prototype as { getTotalLength?: unknown }).getTotalLength;
    delete (SVGElement.prototype as { getPointAtLength?: unknown }).getPointAtLength;
  });

  it('moves each outline point by point and mixes the colours in RGB', () => {
    const square = 'M4 4H20V20H4Z';
    const circle = 'M12 2A10 10 0 1 1 12 22A10 10 0 1 1 12 2Z';
    const f = morphPath(square, circle, interpolate);
    expect(f(0)).toBe(square);
    expect(f(1)).toBe(circle);
    const mid = f(0.5);
    // An outline between the two: resampled, so many points, none of them the end shapes'.
    expect(mid).not.toBe(square);
    expect(mid).not.toBe(circle);
    expect(mid.split('L').length).toBeGreaterThan(20);
    // Two outlines into one: both follow it.
    expect(morphPath(MARK_PETALS[0].d + MARK_PETALS[2].d, circle, interpolate)(0.5).match(/M/g)).toHaveLength(2);
    expect(mixColour('#000000', '#ff8040', 0.5)).toBe('#804020');
    expect(mixColour('#FCB504', '#0AC9EF', 0)).toBe('#fcb504');
    const ease = cubicBezier(0.65, 0, 0.35, 1);
    expect(ease(0.5)).toBeCloseTo(0.5, 3);
    expect(ease(0.1)).toBeLessThan(0.05);
  });

  it('the splash draws the four-petal mark and morphs from one shape to the next over 350 ms', async () => {
    vi.useFakeTimers();
    try {
      const { container } = render(<QvLoading />);
      // The morph's code arrives after the first paint.
      await act(async () => void (await import('flubber')));
      const logo = screen.getByTestId('splash-logo');
      expect([...logo.querySelectorAll('path')].map((p) => p.getAttribute('fill'))).toEqual(MARK_PETALS.map((p) => p.color));
      expect(logo.querySelectorAll('rect')).toHaveLength(0);
      const main = () => container.querySelector('[data-testid=splash-main]')!;
      expect(main().getAttribute('d')).toBe(SPLASH_SHAPES[0].main);
      // Hold 1000 ms, details out 60 ms, then half of the morph.
      act(() => vi.advanceTimersByTime(1060 + 175));
      const halfway = main().getAttribute('d');
      expect(halfway).not.toBe(SPLASH_SHAPES[0].main);
      expect(halfway).not.toBe(SPLASH_SHAPES[1].main);
      expect(main().getAttribute('fill')).toBe('#fcb504');
      act(() => vi.advanceTimersByTime(200));
      expect(main().getAttribute('d')).toBe(SPLASH_SHAPES[1].main);
      // Tasks to Docs: the colour passes through the mix.
      act(() => vi.advanceTimersByTime(600 + 60 + 175));
      const fill = main().getAttribute('fill');
      expect(fill).not.toBe(SPLASH_SHAPES[1].color.toLowerCase());
      expect(fill).not.toBe(SPLASH_SHAPES[2].color.toLowerCase());
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('splash without path measuring', () => {
  it('shows the next shape at once instead of failing when the engine cannot measure paths', async () => {
    vi.useFakeTimers();
    try {
      expect((SVGElement.prototype as { getTotalLength?: unknown }).getTotalLength).toBeUndefined();
      const { container } = render(<QvLoading />);
      await act(async () => void (await import('flubber')));
      act(() => vi.advanceTimersByTime(1060 + 175));
      expect(container.querySelector('[data-testid=splash-main]')!.getAttribute('d')).toBe(SPLASH_SHAPES[1].main);
    } finally {
      vi.useRealTimers();
    }
  });
});
