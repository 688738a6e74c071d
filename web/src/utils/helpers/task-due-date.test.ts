import { afterAll, describe, expect, it, vi } from "vitest";
import { buildDueDateColumns, getTaskDueDateCategory } from "./task-due-date";

// Prague moves its clocks forward on 30 March 2025, inside the next-seven-days window of "now".
// Set before the tables below are built.
vi.stubEnv("TZ", "Europe/Prague");
afterAll(() => vi.unstubAllEnvs());

const now = () => new Date(2025, 2, 27, 10, 0); // Thursday 27 March 2025, 10:00 local
const local = (month: number, day: number, hour = 0, minute = 0) => new Date(2025, month - 1, day, hour, minute).toISOString();

describe("getTaskDueDateCategory", () => {
  it.each([
    { name: "no deadline", deadline: null, category: "unassigned" },
    { name: "unreadable deadline", deadline: "not a date", category: "unassigned" },
    { name: "23:59 yesterday", deadline: local(3, 26, 23, 59), category: "overdue" },
    { name: "a month ago", deadline: local(2, 27, 12), category: "overdue" },
    { name: "00:00 today", deadline: local(3, 27), category: "today" },
    { name: "earlier today", deadline: local(3, 27, 8), category: "today" },
    { name: "23:59 today", deadline: local(3, 27, 23, 59), category: "today" },
    { name: "00:00 tomorrow", deadline: local(3, 28), category: "next7days" },
    { name: "00:00 of the seventh day ahead, across the clock change", deadline: local(4, 3), category: "next7days" },
    { name: "one minute after that", deadline: local(4, 3, 0, 1), category: "later" },
    { name: "next month", deadline: local(4, 27), category: "later" },
  ])("$name → $category", ({ deadline, category }) => {
    expect(getTaskDueDateCategory({ deadline }, now())).toBe(category);
  });

  it("reads the current time when none is given", () => {
    vi.useFakeTimers({ now: now() });
    try {
      expect(getTaskDueDateCategory({ deadline: local(3, 26, 23, 59) })).toBe("overdue");
      expect(getTaskDueDateCategory({ deadline: local(3, 27) })).toBe("today");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("buildDueDateColumns", () => {
  it("builds the five columns of the tasks page from local midnights", () => {
    const columns = buildDueDateColumns(true, now());
    expect(columns.map((c) => [c.id, c.value, c.position, c.icon])).toEqual([
      ["1", "today", 1, 2],
      ["2", "next7days", 2, 2],
      ["3", "overdue", 3, 2],
      ["4", "later", 4, 2],
      ["5", "unassigned", 5, 2],
    ]);
    expect(columns.map((c) => c.date?.toISOString())).toEqual([
      now().toISOString(),
      local(4, 3), // seven calendar days, though one of them has 23 hours
      local(3, 26),
      local(4, 10),
      undefined,
    ]);
  });

  it("leaves out No Due Date outside the tasks page", () => {
    expect(buildDueDateColumns(false, now()).map((c) => c.value)).toEqual(["today", "next7days", "overdue", "later"]);
  });
});
