import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useInView } from './use-in-view';

function Lazy({ margin, dwell }: { margin?: string; dwell?: number }) {
  const { ref, inView } = useInView(margin, dwell);
  return (
    <div ref={ref} data-testid="lazy">
      {inView ? 'shown' : 'waiting'}
    </div>
  );
}

/** An observer stand-in that records its options and lets the test report intersections. */
function stubObserver() {
  const made: Array<{ report: (hit: boolean) => void; options?: IntersectionObserverInit; observed: Element[]; disconnected: boolean }> = [];
  vi.stubGlobal(
    'IntersectionObserver',
    class {
      record;
      constructor(cb: IntersectionObserverCallback, options?: IntersectionObserverInit) {
        this.record = {
          options,
          observed: [] as Element[],
          disconnected: false,
          report: (hit: boolean) => cb([{ isIntersecting: hit } as IntersectionObserverEntry], this as unknown as IntersectionObserver),
        };
        made.push(this.record);
      }
      observe(el: Element) {
        this.record.observed.push(el);
      }
      disconnect() {
        this.record.disconnected = true;
      }
    },
  );
  return made;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('useInView', () => {
  it('becomes true at the first intersection and stops observing for good', () => {
    const made = stubObserver();
    render(<Lazy />);
    expect(made).toHaveLength(1);
    expect(made[0].options?.rootMargin).toBe('200px');
    expect(made[0].observed).toEqual([screen.getByTestId('lazy')]);

    act(() => made[0].report(false));
    expect(screen.getByTestId('lazy')).toHaveTextContent('waiting');
    act(() => made[0].report(true));
    expect(screen.getByTestId('lazy')).toHaveTextContent('shown');
    expect(made[0].disconnected).toBe(true);
    expect(made).toHaveLength(1);
  });

  it('with a dwell, waits until the element has stayed near that long; leaving before starts the wait over', () => {
    vi.useFakeTimers();
    const made = stubObserver();
    render(<Lazy dwell={150} />);
    const lazy = screen.getByTestId('lazy');
    act(() => made[0].report(true));
    act(() => void vi.advanceTimersByTime(149));
    expect(lazy).toHaveTextContent('waiting');
    // Carried past by a scroll: nothing starts, however long after.
    act(() => made[0].report(false));
    act(() => void vi.advanceTimersByTime(1000));
    expect(lazy).toHaveTextContent('waiting');
    expect(made[0].disconnected).toBe(false);

    act(() => made[0].report(true));
    act(() => made[0].report(true));
    act(() => void vi.advanceTimersByTime(150));
    expect(lazy).toHaveTextContent('shown');
    expect(made[0].disconnected).toBe(true);
  });

  it('passes a given root margin', () => {
    const made = stubObserver();
    render(<Lazy margin="0px" />);
    expect(made[0].options?.rootMargin).toBe('0px');
  });

  it('stays false without observer support', () => {
    vi.stubGlobal('IntersectionObserver', undefined);
    render(<Lazy />);
    expect(screen.getByTestId('lazy')).toHaveTextContent('waiting');
  });
});
