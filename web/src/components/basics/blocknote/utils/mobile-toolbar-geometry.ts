/** iOS Safari: several touch measures apply to it only, because they break the other engines (and vice versa). */
export function isIosSafari(): boolean {
  if (typeof navigator === 'undefined' || typeof window === 'undefined') return false;
  return /iPad|iPhone|iPod/.test(navigator.userAgent) && !('MSStream' in window);
}

/** Height the on-screen keyboard hides at the bottom of the layout viewport. */
export function keyboardOffset(innerHeight: number, viewport: { height: number; offsetTop: number } | null | undefined): number {
  if (!viewport) return 0;
  return Math.max(0, innerHeight - viewport.height - viewport.offsetTop);
}

/** A finger that moves this far or less is still a tap. */
export const TAP_SLOP_PX = 6;

export const isDrag = (travel: number): boolean => Math.abs(travel) > TAP_SLOP_PX;

export const MENU_WIDTH_PX = 224;
const MENU_MARGIN_PX = 8;

/** The left edge of a phone menu opened from a button: under the button, kept on screen. */
export function menuLeft(buttonLeft: number, windowWidth: number): number {
  return Math.max(MENU_MARGIN_PX, Math.min(buttonLeft, windowWidth - MENU_WIDTH_PX - MENU_MARGIN_PX));
}

/** Where a phone menu's bottom sits: just above the toolbar (the menu is lifted by its own height). */
export function menuBottomEdge(toolbarTop: number): number {
  return Math.max(MENU_MARGIN_PX, toolbarTop - MENU_MARGIN_PX);
}

/** Masks at the strip's edges: shown while more than 10 px are scrolled past on that side. */
export function edgeMasks(scrollLeft: number, scrollWidth: number, clientWidth: number): { left: boolean; right: boolean } {
  return { left: scrollLeft > 10, right: scrollWidth - clientWidth - scrollLeft > 10 };
}
