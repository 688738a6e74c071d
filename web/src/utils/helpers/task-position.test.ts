import { describe, expect, it } from "vitest";
import { findHighestPosition, findLowestPosition } from "./find-highest-position";
import { calculatePosition, positionKeyFor, type PositionKey, type PositionedTask } from "./task-position";

const column = (...values: (number | null | undefined)[]): PositionedTask[] =>
  values.map((positionSection, i) => ({ id: `t${i}`, positionSection }));

describe("findHighestPosition / findLowestPosition", () => {
  it.each([
    { values: [1, 2.5, 7], highest: 7, lowest: 1 },
    { values: [-3, null, 4], highest: 4, lowest: -3 },
    { values: [null, undefined], highest: 0, lowest: 0 },
    { values: [], highest: 0, lowest: 0 },
    { values: [Infinity, 2], highest: Infinity, lowest: 2 },
  ])("$values", ({ values, highest, lowest }) => {
    expect(findHighestPosition(column(...values), "positionSection")).toBe(highest);
    expect(findLowestPosition(column(...values), "positionSection")).toBe(lowest);
  });

  it("treats an absent list as empty", () => {
    expect(findHighestPosition(undefined, "positionDuedate")).toBe(0);
    expect(findLowestPosition(null, "positionDuedate")).toBe(0);
  });
});

describe("positionKeyFor", () => {
  it.each([
    ["section", "positionSection"],
    ["duedate", "positionDuedate"],
    ["assignee", "positionAsignee"],
    [undefined, "positionSection"],
  ])("%s → %s", (group, key) => expect(positionKeyFor(group)).toBe(key));
});

describe("calculatePosition", () => {
  it.each([
    { name: "empty column", values: [], index: 0, position: 1 },
    { name: "top", values: [5, 6], index: 0, position: 4 },
    { name: "top of a task without a position", values: [null, 6], index: 0, position: 0 },
    { name: "end", values: [1, 2.5, 7], index: 3, position: 8 },
    { name: "past the end", values: [1, 2.5, 7], index: 9, position: 8 },
    { name: "between", values: [2, 3], index: 1, position: 2.5 },
    { name: "between, a neighbour without a position", values: [null, 3], index: 1, position: 2 },
    { name: "between, negative values", values: [-4, -1], index: 1, position: -2.5 },
  ])("$name", ({ values, index, position }) => {
    expect(calculatePosition(column(...values), index, "positionSection")).toEqual({ position, renumbered: [] });
  });

  it("reads only the grouping's key", () => {
    const list = [{ id: "a", positionSection: 1, positionDuedate: 10 }, { id: "b", positionSection: 2, positionDuedate: 20 }];
    expect(calculatePosition(list, 1, "positionDuedate").position).toBe(15);
    expect(calculatePosition(list, 1, "positionSection").position).toBe(1.5);
  });

  it("moving one place down within a column computes without the moved task", () => {
    // Column 1, 2, 3, 4; the task at 2 moves to index 2: the list without it is 1, 3, 4.
    const list = column(1, 2, 3, 4);
    const [moved] = list.splice(1, 1);
    expect(moved.positionSection).toBe(2);
    expect(calculatePosition(list, 2, "positionSection").position).toBe(3.5);
  });

  it.each([
    { name: "equal neighbours", values: [1, 2, 2, 5], index: 2, position: 3, renumbered: { t2: 4 } },
    { name: "neighbours without positions", values: [null, null], index: 1, position: 2, renumbered: { t0: 1, t1: 3 } },
    { name: "neighbours a hair apart", values: [0, 1, 1 + 2 ** -40, 4], index: 2, position: 2, renumbered: { t2: 3 } },
  ])("renumbers the column: $name", ({ values, index, position, renumbered }) => {
    const result = calculatePosition(column(...values), index, "positionSection");
    expect(result.position).toBe(position);
    expect(Object.fromEntries(result.renumbered.map((r) => [r.id, r.position]))).toEqual(renumbered);
  });

  it("spreads a collapsed span one apart from its lowest value", () => {
    const result = calculatePosition(column(3, 3, 3), 1, "positionSection");
    expect(result.position).toBe(4);
    expect(result.renumbered).toEqual([{ id: "t1", position: 5 }, { id: "t2", position: 6 }]);
  });

  // The fault this guards against: each drop between the same two tasks halves the gap, and after
  // about fifty drops the mean equals a neighbour, so new tasks tie and the order breaks.
  it.each<[string, PositionKey]>([
    ["by state", "positionSection"],
    ["by due date", "positionDuedate"],
  ])("keeps a strict order through repeated drops into one spot (%s)", (_name, key) => {
    let list: PositionedTask[] = [{ id: "a", [key]: 1 }, { id: "z", [key]: 2 }];
    let renumbers = 0;
    for (let i = 0; i < 500; i++) {
      const { position, renumbered } = calculatePosition(list, 1, key);
      if (renumbered.length) renumbers++;
      const changed = new Map(renumbered.map((r) => [r.id, r.position]));
      list = list.map((t) => (changed.has(t.id) ? { ...t, [key]: changed.get(t.id) } : t));
      list.splice(1, 0, { id: `n${i}`, [key]: position });
      const values = list.map((t) => t[key] as number);
      const tie = values.findIndex((v, j) => j > 0 && !(v > values[j - 1]));
      if (tie !== -1) expect.fail(`drop ${i}: ${values[tie - 1]} then ${values[tie]}`);
    }
    expect(list[0].id).toBe("a");
    expect(list[list.length - 1].id).toBe("z");
    expect(renumbers).toBeGreaterThan(0);
    expect(renumbers).toBeLessThan(100);
  });

  it("keeps the span of a renumbered column, so later pages stay after it", () => {
    const list = column(0, 0.5, 0.5, 1);
    const result = calculatePosition(list, 2, "positionSection");
    const all = [result.position, ...result.renumbered.map((r) => r.position)];
    expect(Math.min(...all)).toBeGreaterThanOrEqual(0);
    expect(Math.max(...all)).toBeLessThanOrEqual(1);
    expect(result.position).toBe(0.5);
    expect(result.renumbered).toEqual([{ id: "t1", position: 0.25 }, { id: "t2", position: 0.75 }]);
  });
});
