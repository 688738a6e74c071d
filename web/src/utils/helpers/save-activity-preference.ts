/** Whether activity messages show in conversations: kept on this device. */
export const ACTIVITY_MESSAGES_STORAGE_KEY = 'tessarune_activity_messages_enabled';

/** Nothing stored reads as shown; only the stored text "true" shows them otherwise. */
export function getActivityMessagesPreference(): boolean {
  try {
    const stored = localStorage.getItem(ACTIVITY_MESSAGES_STORAGE_KEY);
    return stored === null ? true : stored === 'true';
  } catch {
    return true;
  }
}

export function saveActivityMessagesPreference(enabled: boolean): void {
  try {
    localStorage.setItem(ACTIVITY_MESSAGES_STORAGE_KEY, enabled ? 'true' : 'false');
  } catch {
    // the choice lasts for this page only
  }
}
