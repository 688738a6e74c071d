import { useEffect } from 'react';
import { loadCrispScript, prepareCrisp } from '../utils/analytics/crisp';

// The widget's queue exists from the first import, so it starts hidden.
prepareCrisp();

/** Loads the support-chat widget at the first idle moment (at the latest after 10 s). */
export function useCrisp(): void {
  useEffect(() => {
    const handle = window.requestIdleCallback(() => loadCrispScript(), { timeout: 10000 });
    return () => window.cancelIdleCallback(handle);
  }, []);
}
