import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';

const addTimeEntry = vi.hoisted(() => vi.fn(async () => undefined));
vi.mock('./use-time-entries', () => ({ useAddTimeEntry: () => ({ addTimeEntry }) }));

import { useTimerStore } from '../../components/stores/timer-state';
import { useTaskTimer } from './use-task-timer';

const T0 = Date.UTC(2026, 11, 14, 15, 0, 0);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(T0);
  useTimerStore.getState().resetTimer();
  addTimeEntry.mockClear();
});
afterEach(() => vi.useRealTimers());

describe('task timer', () => {
  it('saves the running task’s time when another task starts, and the new one’s when it stops', async () => {
    const { result } = renderHook(() => useTaskTimer());
    await act(() => result.current.start({ id: 'a', name: 'A' }));
    expect(addTimeEntry).not.toHaveBeenCalled();
    vi.setSystemTime(T0 + 90_000);
    await act(() => result.current.start({ id: 'b', name: 'B' }));
    expect(addTimeEntry).toHaveBeenCalledWith('a', 90, null, new Date(T0).toISOString(), expect.any(String));
    vi.setSystemTime(T0 + 120_000);
    result.current.pause();
    vi.setSystemTime(T0 + 600_000);
    await act(() => result.current.stop());
    expect(addTimeEntry).toHaveBeenLastCalledWith('b', 30, null, new Date(T0 + 570_000).toISOString(), expect.any(String));
    expect(useTimerStore.getState().activeTask).toBeNull();
  });
});
