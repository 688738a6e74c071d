// Benchmark, not a check of speed: prints the median time of filtering and ordering 10,000 tasks.
// Run: cd web && npx vitest run src/utils/helpers/display-rules.bench.test.ts
import { expect, it } from "vitest";
import type { DisplayFilters, DisplayItem } from "./display-item";
import { filterItems } from "./filter-items";
import { sortedItems, sortItems } from "./sort-items";

const COUNT = 10_000;
const RUNS = 15;
const NAMES = ["Ada", "Björn", "Chloé", "Dev", "Émile", "Farah", "Goro", "Hana"];

function tasks(): DisplayItem[] {
  const day = 86_400_000;
  const now = Date.now();
  return Array.from({ length: COUNT }, (_, n) => ({
    __typename: "Task",
    id: `task${n}`,
    name: `Task ${(n * 7919) % COUNT} ${NAMES[n % NAMES.length]}`,
    positionSection: (n * 31) % COUNT,
    positionDuedate: (n * 17) % COUNT,
    positionAsignee: n,
    priority: n % 5 === 4 ? null : n % 4,
    deadline: n % 3 === 0 ? null : new Date(now + ((n % 60) - 20) * day).toISOString(),
    stateProject: { value: n % 5 === 0 ? "Completed" : `State ${n % 5}` },
    completedAt: n % 5 === 0 ? new Date(now - (n % 40) * day).toISOString() : null,
    updatedAt: new Date(now - (n % 90) * day).toISOString(),
    sprint: n % 2 ? { id: `list${n % 6}`, name: `Sprint ${n % 6}` } : null,
    tags: [{ id: `tag${n % 9}` }],
    users: n % 7 === 0 ? [] : [{ id: `user${n % 8}`, firstname: NAMES[n % 8], lastname: "Tester" }],
    project: { id: "space" },
  }));
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const CASES: [string, DisplayFilters][] = [
  ["default order, completed window a week", { filter: "all", order: "default", asc: true, completed: "week", group: "section" }],
  ["priority filter, order by due date", { filter: "high", order: "duedate", asc: true, completed: "week", group: "section" }],
  ["user filter, order by name", { filter: "user3", order: "name", asc: true, completed: "month", group: "section" }],
  ["all, order by assignee, descending", { filter: "all", order: "assignee", asc: false, completed: "all", group: "section" }],
  ["all, order by list", { filter: "all", order: "sprint", asc: true, completed: "all", group: "section" }],
];

const SORTS: [string, (list: DisplayItem[], filters: DisplayFilters) => DisplayItem[]][] = [
  ["sortedItems", (list, filters) => sortedItems(list, filters)],
  ["comparator", (list, filters) => list.sort((a, b) => sortItems(a, b, filters))],
];

it.each(CASES)("filterItems + sortItems over 10,000 tasks: %s", (name, filters) => {
  const items = tasks();
  for (const [how, sort] of SORTS) {
    const times: number[] = [];
    let shown = 0;
    for (let run = 0; run < RUNS + 3; run++) {
      const start = performance.now();
      const result = sort(items.filter((item) => filterItems(item, filters)), filters);
      const ms = performance.now() - start;
      if (run >= 3) times.push(ms); // the first runs warm the engine up
      shown = result.length;
    }
    const figures = `median ${median(times).toFixed(2)} ms (min ${Math.min(...times).toFixed(2)}, max ${Math.max(...times).toFixed(2)}, ${RUNS} runs)`;
    console.log(`display rules, ${COUNT} tasks, ${name}, ${how}: ${figures}, ${shown} shown`);
    expect(shown).toBeGreaterThan(0);
  }
  // Never fails on time: a busy machine only makes the figures worse.
}, 120_000);
