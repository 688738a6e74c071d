import { autoUpdate, flip, offset, shift, size, type Placement } from '@floating-ui/react';

const MENU_GAP_PX = 10;

/**
 * A suggestion menu floats fixed by the caret, 10 px off: it flips to the other side on the main axis only (best fit
 * when neither side has room), shifts to stay on screen, and scrolls past min(room - 10, maxPx) px.
 */
export function suggestionMenuFloating(placement: Placement, maxPx: number) {
  return {
    useFloatingOptions: {
      strategy: 'fixed' as const,
      placement,
      whileElementsMounted: autoUpdate,
      middleware: [
        offset(MENU_GAP_PX),
        flip({ mainAxis: true, crossAxis: false, padding: 100, fallbackStrategy: 'bestFit' }),
        shift(),
        size({
          apply({ availableHeight, elements }) {
            elements.floating.style.maxHeight = `${Math.max(0, Math.min(availableHeight - MENU_GAP_PX, maxPx))}px`;
            elements.floating.style.overflowY = 'auto';
          },
        }),
      ],
    },
  };
}

/** The editor's slash, `@` and `#` menus: below the caret, scrolling past min(room - 10, 500) px. */
export const SUGGESTION_MENU_FLOATING = suggestionMenuFloating('bottom-start', 500);
