import type { Theme } from '@blocknote/mantine';

const highlight = (color: string) => ({ text: color, background: `${color}F2` });

/** The editor's light theme painted with the app's theme variables, so it follows the app's theme, never the system's. */
export const THEME: Theme = {
  fontFamily: 'Inter',
  colors: {
    editor: { text: 'var(--text-1)', background: 'var(--bg-1)' },
    menu: { text: 'var(--text-1)', background: 'var(--bg-1)' },
    tooltip: { text: 'var(--text-1)', background: 'var(--bg-2)' },
    hovered: { text: 'var(--text-1)', background: 'var(--bg-1-hover)' },
    selected: { text: 'var(--text-1)', background: 'var(--bg-2-hover)' },
    disabled: { text: 'var(--text-4)', background: 'var(--bg-2)' },
    shadow: 'var(--border-primary)',
    border: 'var(--border-primary)',
    sideMenu: 'var(--text-3)',
    highlights: {
      blue: highlight('#3367D1'),
      green: highlight('#55DD99'),
      red: highlight('#FF5C5C'),
      yellow: highlight('#FECD1A'),
      purple: highlight('#c26edc'),
      orange: highlight('#d9730d'),
      gray: highlight('#d5e1e4'),
      pink: highlight('#ad1a72'),
      brown: highlight('#64473a'),
    },
  },
};

/**
 * Headings stay below the page title (32 px): 24, 20 and 17 px with snug lines, and the side menu beside a heading
 * shrinks with it (32, 28, 24 px) so its buttons sit on the heading's baseline.
 */
export const BLOCKNOTE_HEADING_CLASSES = [
  '[&_[data-content-type=heading][data-level="1"]_.bn-inline-content]:text-[24px]',
  '[&_[data-content-type=heading][data-level="2"]_.bn-inline-content]:text-[20px]',
  '[&_[data-content-type=heading][data-level="3"]_.bn-inline-content]:text-[17px]',
  '[&_[data-content-type=heading]_.bn-inline-content]:leading-snug',
  '[&_[data-heading-level="1"]_.bn-side-menu]:h-[32px]',
  '[&_[data-heading-level="2"]_.bn-side-menu]:h-[28px]',
  '[&_[data-heading-level="3"]_.bn-side-menu]:h-[24px]',
].join(' ');

/** The marker of a passage handed to the AI toolbar (painted by the app stylesheet). */
export const AI_HIGHLIGHT = 'hblue';
