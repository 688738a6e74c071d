import { useEffect, useSyncExternalStore } from 'react';
import { createPortal } from 'react-dom';
import { rememberPointer, useCelebration } from '../stores/celebration-state';

const REDUCED = '(prefers-reduced-motion: reduce)';

function subscribeMotion(onChange: () => void) {
  const query = window.matchMedia?.(REDUCED);
  query?.addEventListener('change', onChange);
  return () => query?.removeEventListener('change', onChange);
}
const prefersReduced = () => !!window.matchMedia?.(REDUCED).matches;

const SIZE = 22;

/**
 * Draws the burst of a finished task where the pointer last pressed or released, above dialogs and menus;
 * nothing when the user prefers reduced motion. Mounted once by the dashboard.
 */
export function CompletionBurst() {
  const burst = useCelebration((s) => s.burst);
  const reduced = useSyncExternalStore(subscribeMotion, prefersReduced, () => false);

  useEffect(() => {
    const options = { capture: true, passive: true } as const;
    window.addEventListener('pointerdown', rememberPointer, options);
    window.addEventListener('pointerup', rememberPointer, options);
    return () => {
      window.removeEventListener('pointerdown', rememberPointer, options);
      window.removeEventListener('pointerup', rememberPointer, options);
    };
  }, []);

  if (!burst || reduced) return null;
  const at = { left: burst.x - SIZE / 2, top: burst.y - SIZE / 2, width: SIZE, height: SIZE };
  return createPortal(
    <div data-testid="completion-burst" aria-hidden className="pointer-events-none fixed inset-0" style={{ zIndex: 2147483000 }}>
      <span
        key={`ring-${burst.id}`}
        className="absolute rounded-full border-2 border-green"
        style={{ ...at, animation: 'burst-ring 0.3s ease-out forwards' }}
      />
      <span
        key={`check-${burst.id}`}
        className="absolute flex items-center justify-center rounded-full bg-green"
        style={{ ...at, animation: 'burst-check 0.46s cubic-bezier(0.16, 1, 0.3, 1) forwards' }}
      >
        <svg width="14" height="14" viewBox="0 0 14 14" fill="none">
          <polyline points="3,7.5 6,10 11,4" stroke="#fff" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" />
        </svg>
      </span>
    </div>,
    document.body,
  );
}

export default CompletionBurst;
