import type { Maybe } from "../../js/types";

export type PositionKey = "positionSection" | "positionDuedate" | "positionAsignee";
export type Positioned = Partial<Record<PositionKey, Maybe<number>>>;

/** The greatest value of the key among the tasks that have one; 0 when none has. */
export function findHighestPosition(tasks: readonly Positioned[] | null | undefined, key: PositionKey): number {
  let highest: number | undefined;
  for (const task of tasks ?? []) {
    const value = task?.[key];
    if (typeof value === "number" && !Number.isNaN(value) && (highest === undefined || value > highest)) highest = value;
  }
  return highest ?? 0;
}

/** The least finite value of the key; 0 when there is none. */
export function findLowestPosition(tasks: readonly Positioned[] | null | undefined, key: PositionKey): number {
  let lowest: number | undefined;
  for (const task of tasks ?? []) {
    const value = task?.[key];
    if (typeof value === "number" && Number.isFinite(value) && (lowest === undefined || value < lowest)) lowest = value;
  }
  return lowest ?? 0;
}
