import { findHighestPosition, type PositionKey, type Positioned } from "./find-highest-position";

export type { PositionKey, Positioned } from "./find-highest-position";

const KEY_BY_GROUP: Record<string, PositionKey> = {
  section: "positionSection",
  duedate: "positionDuedate",
  assignee: "positionAsignee",
};

/** The order key a grouping sorts and drops by; the state grouping's when none is given. */
export function positionKeyFor(group: string | null | undefined): PositionKey {
  return KEY_BY_GROUP[group ?? "section"] ?? "positionSection";
}

export interface PositionedTask extends Positioned {
  id: string;
}

export interface TaskPlacement {
  /** The dropped task's new value of the key. */
  position: number;
  /** Other tasks of the column whose value of the key must change too; empty unless the column was renumbered. */
  renumbered: { id: string; position: number }[];
}

// Halving a gap loses one bit each time: about fifty drops into the same spot exhaust a double. Long
// before that, neighbours closer than this share of their size make the column renumber.
const CLOSE = 2 ** -32;
// A renumbered column keeps its span (so the pages not loaded yet stay after it) when that leaves
// each task at least this share of the size; else it is spread one apart.
const SPREAD = 2 ** -16;

const scale = (...values: number[]) => Math.max(1, ...values.map(Math.abs));
const tooClose = (a: number, b: number) => Math.abs(b - a) <= scale(a, b) * CLOSE;

/** A task's value of the key; a missing one counts as 1. */
function valueOf(task: Positioned | undefined, key: PositionKey): number {
  const value = task?.[key];
  return typeof value === "number" && Number.isFinite(value) ? value : 1;
}

/**
 * Gives every task of the column, with the dropped one at `index`, a fresh value of the key in the
 * column's order, evenly spaced.
 */
function renumber(list: readonly PositionedTask[], index: number, key: PositionKey): TaskPlacement {
  const values = list.map((task) => valueOf(task, key));
  const low = Math.min(...values);
  const high = Math.max(...values);
  const count = list.length + 1;
  const spanStep = (high - low) / (count - 1);
  const step = spanStep >= scale(low, high) * SPREAD ? spanStep : 1;
  const slots = Array.from({ length: count }, (_, i) => low + i * step);

  const renumbered: TaskPlacement["renumbered"] = [];
  list.forEach((task, i) => {
    const position = slots[i < index ? i : i + 1];
    if (task[key] !== position) renumbered.push({ id: task.id, position });
  });
  return { position: slots[index], renumbered };
}

/**
 * Where a task dropped at `index` of a column lands. `list` is the column's shown tasks without the
 * dropped task: on top, one below the first; at the end, one above the highest; in between, the mean of
 * its neighbours. When the neighbours are equal or too close for that, the column is renumbered instead.
 */
export function calculatePosition(list: readonly PositionedTask[], index: number, key: PositionKey): TaskPlacement {
  if (list.length === 0) return { position: 1, renumbered: [] };
  if (index <= 0) return { position: valueOf(list[0], key) - 1, renumbered: [] };
  if (index >= list.length) return { position: findHighestPosition(list, key) + 1, renumbered: [] };
  const before = valueOf(list[index - 1], key);
  const after = valueOf(list[index], key);
  if (tooClose(before, after)) return renumber(list, index, key);
  return { position: (before + after) / 2, renumbered: [] };
}
