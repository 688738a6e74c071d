// Page-level side effects behind one seam so tests can observe them.
export const page = {
  reload(): void {
    window.location.reload();
  },
};

export function readSession(key: string): string | null {
  try {
    return window.sessionStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeSession(key: string, value: string | null): void {
  try {
    if (value === null) window.sessionStorage.removeItem(key);
    else window.sessionStorage.setItem(key, value);
  } catch {
    // storage unavailable (private mode, quota): nothing to remember
  }
}
