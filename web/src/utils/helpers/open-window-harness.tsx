// Development and test page: hands the open-window helper to the desktop program's GUI tests, which call it
// inside the program and watch the windows it opens.
import { useEffect } from 'react';
import { openWindow } from './open-window';

export function OpenWindowHarness() {
  useEffect(() => {
    const w = window as unknown as { __harness?: unknown };
    w.__harness = { openWindow };
    return () => void delete w.__harness;
  }, []);
  return (
    <main data-testid="open-window-harness">
      <h1>Open-window harness</h1>
    </main>
  );
}
