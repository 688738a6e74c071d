import { describe, expect, it } from 'vitest';
import { createTextSmoother, revealSpeed, type FrameClock } from './use-text-smoother';

/** Frames run only when the test says so, at the times it gives. */
function frames() {
  let time = 0;
  let next = 1;
  const waiting = new Map<number, (t: number) => void>();
  const clock: FrameClock = {
    now: () => time,
    frame: (callback) => {
      waiting.set(next, callback);
      return next++;
    },
    cancel: (handle) => waiting.delete(handle),
  };
  /** Runs the next frame `ms` after the previous one; false when no frame was asked for. */
  const run = (ms: number) => {
    time += ms;
    const due = [...waiting.values()];
    waiting.clear();
    due.forEach((callback) => callback(time));
    return due.length > 0;
  };
  return { clock, run, pending: () => waiting.size };
}

function smoother() {
  const f = frames();
  const shown: string[] = [];
  const s = createTextSmoother((text) => shown.push(text), f.clock);
  return { ...f, s, shown, last: () => shown.at(-1) ?? '' };
}

describe('text smoother', () => {
  it.each([
    [0, 0.4],
    [150, 0.4],
    [151, 1],
    [400, 1],
    [401, 2.5],
    [1000, 2.5],
    [1001, 6],
  ])('lagging %i characters behind reveals %f per ms', (lag, speed) => {
    expect(revealSpeed(lag)).toBe(speed);
  });

  it('2,000 characters at once: 6 per ms until fewer than 1000 remain, then 2.5, 1.0 and 0.4', () => {
    const { s, run, last } = smoother();
    s.append('x'.repeat(2000));
    // Frames 25 ms apart: each one updates the display.
    const perMs: number[] = [];
    let before = 0;
    while (run(25) && last().length < 2000) {
      perMs.push(Math.round(((last().length - before) / 25) * 10) / 10);
      before = last().length;
    }
    const phases = perMs.filter((rate, i) => rate !== perMs[i - 1]);
    expect(phases).toEqual([6, 2.5, 1, 0.4]);
    // 6 per ms while more than 1000 are left: 7 frames of 150 take the lag from 2000 to 950.
    expect(perMs.filter((r) => r === 6)).toHaveLength(7);
    expect(last()).toHaveLength(2000);
  });

  it('updates the display at most every 22 ms', () => {
    const { s, run, shown } = smoother();
    s.append('y'.repeat(500));
    for (let i = 0; i < 20; i++) run(5);
    // 100 ms of 5-ms frames: a display update on the first frame and then once per 22 ms at most.
    expect(shown.length).toBeLessThanOrEqual(Math.ceil(100 / 22) + 1);
    expect(shown.length).toBeGreaterThanOrEqual(4);
  });

  it('a long pause (a hidden tab) counts as 100 ms at most, and a frame reveals at least one character', () => {
    const { s, run, last } = smoother();
    s.append('z'.repeat(100));
    run(5000);
    expect(last()).toHaveLength(40);
    const tiny = smoother();
    tiny.s.append('abc');
    tiny.run(0);
    tiny.run(23);
    expect(tiny.last().length).toBeGreaterThanOrEqual(1);
  });

  it('stops when everything is shown, and an append starts it again', () => {
    const { s, run, pending, last } = smoother();
    s.append('short');
    while (run(30));
    expect(last()).toBe('short');
    expect(pending()).toBe(0);
    s.append(' more');
    expect(pending()).toBe(1);
    while (run(30));
    expect(last()).toBe('short more');
  });

  it('end resolves once the display shows all the text; at once when nothing is left', async () => {
    const { s, run, last } = smoother();
    await expect(s.end()).resolves.toBeUndefined();
    s.reset();
    s.append('w'.repeat(300));
    let ended = false;
    const waiting = s.end().then(() => (ended = true));
    run(10);
    await Promise.resolve();
    expect(ended).toBe(false);
    while (run(10));
    await waiting;
    expect(last()).toHaveLength(300);
    expect(s.getFinalText()).toHaveLength(300);
  });

  it('stop cancels the loop and drops a waiting end; reset forgets the text', async () => {
    const { s, run, pending } = smoother();
    s.append('v'.repeat(300));
    let ended = false;
    void s.end().then(() => (ended = true));
    s.stop();
    expect(pending()).toBe(0);
    expect(run(10)).toBe(false);
    await Promise.resolve();
    expect(ended).toBe(false);
    s.reset();
    expect(s.getFinalText()).toBe('');
  });

  it('detached, it shows everything at once and resolves a waiting end, and later text too', async () => {
    const { s, run, pending, last } = smoother();
    s.append('d'.repeat(300));
    run(10);
    const waiting = s.end();
    s.detach();
    await waiting;
    expect(pending()).toBe(0);
    expect(last()).toHaveLength(300);
    s.reset();
    s.append('more');
    expect(last()).toBe('more');
    expect(pending()).toBe(0);
    await expect(s.end()).resolves.toBeUndefined();
  });
});
