import { useEffect, useRef } from 'react';

/** Calls `onReady` once, after it is first committed. Renders nothing. */
export function ReadySignal({ onReady }: { onReady?: () => void }) {
  const called = useRef(false);
  useEffect(() => {
    if (called.current) return;
    called.current = true;
    onReady?.();
  }, [onReady]);
  return null;
}
