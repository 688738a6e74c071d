/** The step between a moved item and the end of the list it lands on. */
export const POSITION_STEP = 100;

const placed = (p: unknown): p is number => typeof p === 'number' && Number.isFinite(p) && p !== 0;

/**
 * The position of the item moved from `from` to `to` in `list` (in the order shown): 100 below the first,
 * 100 above the last, else the mean of its two new neighbours; 100 when it is alone. Items without a
 * position (0 or none) are shown after the placed ones, so landing among them puts it after the last placed
 * one.
 */
export function calculateNewPosition<T extends { position?: number | null }>(list: readonly T[], from: number, to: number): number {
  const rest = list.filter((_, i) => i !== from);
  const before = rest[to - 1]?.position;
  const after = rest[to]?.position;
  if (placed(before) && placed(after)) return (before + after) / 2;
  if (placed(before)) return before + POSITION_STEP;
  if (placed(after)) return after - POSITION_STEP;
  const last = rest.map((r) => r.position).filter(placed);
  return last.length ? Math.max(...last) + POSITION_STEP : POSITION_STEP;
}
