import { afterEach, describe, expect, it } from 'vitest';
import { ACTIVITY_MESSAGES_STORAGE_KEY, getActivityMessagesPreference, saveActivityMessagesPreference } from './save-activity-preference';

afterEach(() => localStorage.clear());

describe('the activity-messages preference', () => {
  it.each([
    [null, true],
    ['true', true],
    ['false', false],
    ['yes', false],
  ])('stored %s reads as %s', (stored, shown) => {
    if (stored !== null) localStorage.setItem(ACTIVITY_MESSAGES_STORAGE_KEY, stored);
    expect(getActivityMessagesPreference()).toBe(shown);
  });

  it('is stored as the text "true" or "false"', () => {
    saveActivityMessagesPreference(false);
    expect(localStorage.getItem(ACTIVITY_MESSAGES_STORAGE_KEY)).toBe('false');
    saveActivityMessagesPreference(true);
    expect(localStorage.getItem(ACTIVITY_MESSAGES_STORAGE_KEY)).toBe('true');
  });
});
