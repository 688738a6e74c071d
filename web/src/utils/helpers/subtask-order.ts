import type { Task } from '../../js/types';
import { calculateNewPosition, POSITION_STEP } from './calculate-new-position';

type Subtask = Pick<Task, 'userPosition' | 'createdAt'>;

const placed = (p: number | null | undefined): p is number => typeof p === 'number' && p !== 0;
const created = (t: Subtask) => (t.createdAt ? new Date(t.createdAt).getTime() : 0);

/** Placed subtasks by their position, then the unplaced ones, oldest first. */
export function sortSubtasks(a: Subtask, b: Subtask): number {
  const pa = placed(a.userPosition);
  const pb = placed(b.userPosition);
  if (!pa && !pb) return created(a) - created(b);
  if (pa !== pb) return pa ? -1 : 1;
  return (a.userPosition as number) - (b.userPosition as number);
}

/**
 * The new position of the subtask dragged from `from` to `to` of the list as it is shown (sorted by `sortSubtasks`).
 * Never 0, which reads as "not placed": it is then halfway to the neighbour that is not 0.
 */
export function subtaskDropPosition(shown: readonly Subtask[], from: number, to: number): number {
  const position = calculateNewPosition(
    shown.map((s) => ({ position: s.userPosition })),
    from,
    to,
  );
  if (position !== 0) return position;
  const rest = shown.filter((_, i) => i !== from);
  const after = rest[to]?.userPosition;
  const before = rest[to - 1]?.userPosition;
  if (placed(after)) return after / 2;
  if (placed(before)) return before / 2;
  return POSITION_STEP;
}
