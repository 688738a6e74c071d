import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ACTIVITY_MESSAGES_STORAGE_KEY } from '../../../../utils/helpers/save-activity-preference';
import { useActivitySwitch } from './ComposerTools';

describe('the activity switch', () => {
  beforeEach(() => localStorage.clear());

  it('hands a change to the panel that keeps the choice, and only a change', () => {
    const setActivity = vi.fn();
    const { result } = renderHook(() => useActivitySwitch(true, setActivity));
    act(() => result.current[1](true));
    expect(setActivity).not.toHaveBeenCalled();
    act(() => result.current[1](false));
    expect(setActivity).toHaveBeenCalledWith(false);
    // The panel stores its own choice.
    expect(localStorage.getItem(ACTIVITY_MESSAGES_STORAGE_KEY)).toBeNull();
  });

  it.each([
    [null, true],
    ['false', false],
    ['true', true],
  ])('without a panel starts from the stored %s and stores each change', (stored, shown) => {
    if (stored !== null) localStorage.setItem(ACTIVITY_MESSAGES_STORAGE_KEY, stored);
    const { result } = renderHook(() => useActivitySwitch());
    expect(result.current[0]).toBe(shown);
    act(() => result.current[1](!shown));
    expect(result.current[0]).toBe(!shown);
    expect(localStorage.getItem(ACTIVITY_MESSAGES_STORAGE_KEY)).toBe(String(!shown));
  });
});
