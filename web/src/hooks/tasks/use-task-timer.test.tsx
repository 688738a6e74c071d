import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';

// The server answers the entry, or nothing when the save failed (the hook shows its own toast then).
const addTimeEntry = vi.hoisted(() => vi.fn());
vi.mock('./use-time-entries', () => ({ useAddTimeEntry: () => ({ addTimeEntry }) }));

import { useTimerStore } from '../../components/stores/timer-state';
import { useTaskTimer } from './use-task-timer';

const T0 = Date.UTC(2026, 11, 14, 15, 0, 0);
const at = (ms: number) => new Date(ms).toISOString();

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  vi.setSystemTime(T0);
  useTimerStore.getState().resetTimer();
  addTimeEntry.mockReset();
  addTimeEntry.mockImplementation(async (_task: string, duration: number) => ({ id: `entry-${duration}` }));
});
afterEach(() => vi.useRealTimers());

describe('task timer', () => {
  it('saves the running task’s time when another task starts, and the new one’s from its last start when it stops', async () => {
    const { result } = renderHook(() => useTaskTimer());
    await act(() => result.current.start({ id: 'a', name: 'A' }));
    expect(addTimeEntry).not.toHaveBeenCalled();
    vi.setSystemTime(T0 + 90_000);
    await act(() => result.current.start({ id: 'b', name: 'B' }));
    expect(addTimeEntry).toHaveBeenCalledWith('a', 90, null, at(T0), expect.any(String), expect.any(String));
    vi.setSystemTime(T0 + 120_000);
    result.current.pause();
    vi.setSystemTime(T0 + 600_000);
    await act(() => result.current.stop());
    expect(addTimeEntry).toHaveBeenLastCalledWith('b', 30, null, at(T0 + 90_000), expect.any(String), expect.any(String));
    expect(useTimerStore.getState().activeTask).toBeNull();
  });

  it('ends the timing even when its entry could not be saved, and says the time was not kept', async () => {
    const { result } = renderHook(() => useTaskTimer());
    await act(() => result.current.start({ id: 'gone', name: 'Deleted meanwhile' }));
    vi.setSystemTime(T0 + 40_000);

    addTimeEntry.mockResolvedValueOnce(undefined);
    await act(() => result.current.stop());
    expect(addTimeEntry).toHaveBeenCalledWith('gone', 40, null, at(T0), expect.any(String), 'The timer has stopped, but its time was not saved.');
    expect(useTimerStore.getState()).toMatchObject({ activeTask: null, isRunning: false, startTime: null, elapsedTime: 0 });
  });
});
