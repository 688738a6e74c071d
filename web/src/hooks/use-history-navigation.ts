import { useCallback, useEffect, useState } from 'react';
import { useLocation, useNavigate, useNavigationType } from 'react-router';

// One furthest index for the whole page, shared by every user of the hook.
let furthest = 0;
const listeners = new Set<(n: number) => void>();

const entryIndex = (): number => {
  const idx = (window.history.state as { idx?: unknown } | null)?.idx;
  return typeof idx === 'number' ? idx : 0;
};

/** Moves the furthest index for a change of location. */
export function recordLocation(current: number, pushed: boolean): number {
  furthest = pushed ? current : Math.max(furthest, current);
  listeners.forEach((l) => l(furthest));
  return furthest;
}

export function resetHistoryNavigationForTests(): void {
  furthest = 0;
}

/** Back and forward through the places visited in this page. */
export function useHistoryNavigation() {
  const location = useLocation();
  const navigationType = useNavigationType();
  const navigate = useNavigate();
  const [current, setCurrent] = useState(entryIndex);
  const [max, setMax] = useState(furthest);

  useEffect(() => {
    listeners.add(setMax);
    return () => void listeners.delete(setMax);
  }, []);

  useEffect(() => {
    const idx = entryIndex();
    setCurrent(idx);
    setMax(recordLocation(idx, navigationType === 'PUSH'));
  }, [location.key, navigationType]);

  const goBack = useCallback(() => navigate(-1), [navigate]);
  const goForward = useCallback(() => navigate(1), [navigate]);
  return { canGoBack: current > 0, canGoForward: current < max, goBack, goForward };
}
