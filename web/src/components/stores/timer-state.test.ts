import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createTimerStore, currentTiming, TIMER_STORAGE_KEY } from './timer-state';
import { formatTime, formatTimeDigital, parseTimeInput } from '../Dashboard/Modal/task/components/time-format';

const T0 = Date.UTC(2026, 11, 14, 15, 0, 0);
const A = { id: 'task-a', name: 'Write the plan', color: '#f00' };
const B = { id: 'task-b', name: 'Review', color: '#0f0' };
const at = (ms: number) => new Date(ms).toISOString();

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  vi.setSystemTime(T0);
});
afterEach(() => vi.useRealTimers());

const advance = (seconds: number) => vi.setSystemTime(Date.now() + seconds * 1000);

describe('timer store', () => {
  it('counts a running timing, holds it while paused and goes on after a resume', () => {
    const timer = createTimerStore();
    expect(timer.getState().startTimer(A)).toBeNull();
    advance(30);
    expect(currentTiming(timer.getState())).toBe(30_000);
    timer.getState().pauseTimer();
    advance(600);
    expect(timer.getState()).toMatchObject({ isRunning: false, startTime: null, elapsedTime: 30_000 });
    timer.getState().resumeTimer();
    advance(10);
    expect(currentTiming(timer.getState())).toBe(40_000);
  });

  it('stops into an entry of the whole timing that starts at the last start or resume', () => {
    const timer = createTimerStore();
    timer.getState().startTimer(A);
    advance(25);
    timer.getState().pauseTimer();
    advance(100);
    timer.getState().resumeTimer();
    const resumed = Date.now();
    advance(15.7);
    const run = timer.getState().stopTimer();
    expect(run).toEqual({ task: A, duration: 40, startTime: at(resumed) });
    expect(timer.getState()).toMatchObject({ activeTask: null, startTime: null, elapsedTime: 0, isRunning: false });
  });

  it('stops a paused timing into an entry of the held time from the last start, which a reload keeps', async () => {
    const timer = createTimerStore();
    timer.getState().startTimer(A);
    const started = Date.now();
    advance(90);
    timer.getState().pauseTimer();
    advance(3600);
    const reloaded = createTimerStore();
    await reloaded.persist.rehydrate();
    expect(reloaded.getState().stopTimer()).toEqual({ task: A, duration: 90, startTime: at(started) });
    expect(reloaded.getState().activeTask).toBeNull();
  });

  it('shows the current run without ending it, and stops only the timing of the task named', () => {
    const timer = createTimerStore();
    timer.getState().startTimer(A);
    const started = Date.now();
    advance(30);
    expect(timer.getState().currentRun()).toEqual({ task: A, duration: 30, startTime: at(started) });
    expect(timer.getState()).toMatchObject({ activeTask: A, isRunning: true });
    expect(timer.getState().stopTimer(B.id)).toBeNull();
    expect(timer.getState().activeTask).toEqual(A);
    expect(timer.getState().stopTimer(A.id)).toMatchObject({ task: A, duration: 30 });
    expect(timer.getState().activeTask).toBeNull();
  });

  it('stops within the first second without a run', () => {
    const timer = createTimerStore();
    timer.getState().startTimer(A);
    advance(0.9);
    expect(timer.getState().stopTimer()).toBeNull();
    expect(timer.getState().activeTask).toBeNull();
  });

  it('hands back the timing of another task when a new one starts, and ignores a start of the running task', () => {
    const timer = createTimerStore();
    timer.getState().startTimer(A);
    const started = Date.now();
    advance(20);
    expect(timer.getState().startTimer(A)).toBeNull();
    advance(5);
    expect(timer.getState().startTimer(B)).toEqual({ task: A, duration: 25, startTime: at(started) });
    expect(timer.getState()).toMatchObject({ activeTask: B, startTime: Date.now(), elapsedTime: 0, isRunning: true });
  });

  it('keeps counting through a reload, the closed time included', async () => {
    const first = createTimerStore();
    first.getState().startTimer(A);
    advance(12);
    expect(JSON.parse(localStorage.getItem(TIMER_STORAGE_KEY)!)).toMatchObject({ version: 0, state: { activeTask: A, isRunning: true } });
    advance(300);
    const reloaded = createTimerStore();
    await reloaded.persist.rehydrate();
    expect(reloaded.getState().activeTask).toEqual(A);
    expect(currentTiming(reloaded.getState())).toBe(312_000);
  });

  it('lets only one of two tabs save a timing, and shows the other tab its stop', async () => {
    const one = createTimerStore();
    const two = createTimerStore();
    one.getState().startTimer(A);
    await two.persist.rehydrate();
    advance(50);
    expect(one.getState().stopTimer()).toMatchObject({ task: A, duration: 50 });
    // The second tab has not heard of the stop yet, but acts on what the storage holds.
    expect(two.getState().activeTask).toEqual(A);
    expect(two.getState().stopTimer()).toBeNull();

    one.getState().startTimer(B);
    window.dispatchEvent(new StorageEvent('storage', { key: TIMER_STORAGE_KEY }));
    await vi.waitFor(() => expect(two.getState().activeTask).toEqual(B));
    // A pause in one tab is what the other stops from.
    advance(8);
    two.getState().pauseTimer();
    advance(60);
    expect(one.getState().stopTimer()).toMatchObject({ task: B, duration: 8 });
  });
});

describe('time texts', () => {
  it.each([
    [3725, '1h 2m 5s', '01:02:05'],
    [65, '1m 5s', '01:05'],
    [7, '7s', '00:07'],
    [3600, '1h 0m 0s', '01:00:00'],
  ])('%i seconds', (seconds, text, digital) => {
    expect(formatTime(seconds)).toBe(text);
    expect(formatTimeDigital(seconds)).toBe(digital);
  });

  it.each([
    ['1h 30m', 5400],
    ['2,5h', 9000],
    ['45m', 2700],
    ['1.1h', 3960],
    ['1H', 0],
    ['soon', 0],
  ])('reads %s as %i seconds', (text, seconds) => expect(parseTimeInput(text)).toBe(seconds));
});
