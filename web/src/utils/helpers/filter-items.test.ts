import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { filterItems } from "./filter-items";
import type { DisplayItem } from "./display-item";

// Set before the tables below are built.
vi.stubEnv("TZ", "America/New_York");
afterAll(() => vi.unstubAllEnvs());
// Wednesday 12 March 2025, 09:00 local; the clocks moved on the 9th, inside the week's window.
beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 2, 12, 9) }));
afterEach(() => vi.useRealTimers());

const daysAgo = (days: number, hour = 12) => new Date(2025, 2, 12 - days, hour).toISOString();
const completed = (fields: DisplayItem): DisplayItem => ({ __typename: "Task", stateProject: { value: "Completed" }, ...fields });

describe("completed window", () => {
  it.each([
    { name: "completed eight days ago", item: completed({ completedAt: daysAgo(8) }), window: "week", shown: false },
    { name: "completed six days ago", item: completed({ completedAt: daysAgo(6) }), window: "week", shown: true },
    { name: "completed at the first minute of the window", item: completed({ completedAt: daysAgo(7, 0) }), window: "week", shown: true },
    { name: "completed a minute before the window", item: completed({ completedAt: new Date(2025, 2, 4, 23, 59).toISOString() }), window: "week", shown: false },
    { name: "no completedAt, updated recently", item: completed({ updatedAt: daysAgo(2) }), window: "week", shown: true },
    { name: "completedAt wins over updatedAt", item: completed({ completedAt: daysAgo(20), updatedAt: daysAgo(1) }), window: "week", shown: false },
    { name: "neither date", item: completed({}), window: "week", shown: false },
    { name: "yesterday, day window", item: completed({ completedAt: daysAgo(1, 0) }), window: "day", shown: true },
    { name: "two days ago, day window", item: completed({ completedAt: daysAgo(2, 23) }), window: "day", shown: false },
    { name: "29 days ago, month window", item: completed({ completedAt: daysAgo(29) }), window: "month", shown: true },
    { name: "31 days ago, month window", item: completed({ completedAt: daysAgo(31) }), window: "month", shown: false },
    { name: "a year ago, all", item: completed({ completedAt: daysAgo(365) }), window: "all", shown: true },
    { name: "state name in any case", item: completed({ stateProject: { value: "COMPLETED" }, completedAt: daysAgo(9) }), window: "week", shown: false },
    { name: "a state named Done is never windowed", item: completed({ stateProject: { value: "Done" } }), window: "week", shown: true },
    { name: "an item without a state", item: { __typename: "File", updatedAt: daysAgo(90) }, window: "day", shown: true },
  ] as const)("$name", ({ item, window, shown }) => {
    expect(filterItems(item, { completed: window })).toBe(shown);
  });

  it("applies before every other filter", () => {
    expect(filterItems(completed({ priority: 2 }), { completed: "week", filter: "high" })).toBe(false);
    expect(filterItems(completed({ priority: 2, completedAt: daysAgo(1) }), { completed: "week", filter: "high" })).toBe(true);
  });
});

const task: DisplayItem = {
  __typename: "Task",
  priority: 2,
  sprint: { id: "list1" },
  tags: [{ id: "tag1" }, { id: "tag2" }],
  users: [{ id: "u1" }, { id: "u2" }],
  project: { id: "space1" },
};
const file = (type: string, category = "chat", more: DisplayItem = {}): DisplayItem => ({ __typename: "File", type, category, ...more });

describe("filter", () => {
  it.each([
    { name: "no filters", item: task, filters: undefined, shown: true },
    { name: "all", item: task, filters: { filter: "all" }, shown: true },
    { name: "priority high", item: task, filters: { filter: "high" }, shown: true },
    { name: "priority low", item: task, filters: { filter: "low" }, shown: false },
    { name: "priority low, priority 0", item: { ...task, priority: 0 }, filters: { filter: "low" }, shown: true },
    { name: "priority normal, none set", item: { ...task, priority: null }, filters: { filter: "normal" }, shown: false },
    { name: "priority urgent", item: { ...task, priority: 3 }, filters: { filter: "urgent" }, shown: true },
    { name: "the task's list", item: task, filters: { filter: "list1" }, shown: true },
    { name: "one of its tags", item: task, filters: { filter: "tag2" }, shown: true },
    { name: "one of its assignees", item: task, filters: { filter: "u2" }, shown: true },
    { name: "its space", item: task, filters: { filter: "space1" }, shown: true },
    { name: "another id", item: task, filters: { filter: "u9" }, shown: false },
    { name: "a file kind on a task", item: task, filters: { filter: "pdf" }, shown: false },
    { name: "a name of an object member", item: task, filters: { filter: "toString" }, shown: false },
    { name: "pdf", item: file("application/pdf"), filters: { filter: "pdf" }, shown: true },
    { name: "pdf, an image", item: file("image/png"), filters: { filter: "pdf" }, shown: false },
    { name: "media, a video", item: file("video/mp4"), filters: { filter: "media" }, shown: true },
    { name: "media, a pdf", item: file("application/pdf"), filters: { filter: "media" }, shown: false },
    { name: "document, a pdf", item: file("application/pdf"), filters: { filter: "document" }, shown: true },
    { name: "document, an image", item: file("image/jpeg"), filters: { filter: "document" }, shown: false },
    { name: "photo", item: file("image/jpeg"), filters: { filter: "photo" }, shown: true },
    { name: "video, an image", item: file("image/jpeg"), filters: { filter: "video" }, shown: false },
    { name: "text", item: file("text/plain"), filters: { filter: "text" }, shown: true },
    { name: "story by category", item: file("video/webm", "story"), filters: { filter: "story" }, shown: true },
    { name: "story, another category", item: file("video/webm"), filters: { filter: "story" }, shown: false },
    { name: "a file's author", item: file("image/png", "chat", { author: { id: "u7" } }), filters: { filter: "u7" }, shown: true },
    { name: "folder", item: { __typename: "File", folder: { id: "f1" } }, filters: { filter: "folder" }, shown: true },
    { name: "folder, not in one", item: file("image/png"), filters: { filter: "folder" }, shown: false },
  ] as const)("$name", ({ item, filters, shown }) => {
    expect(filterItems(item as DisplayItem, filters)).toBe(shown);
  });
});
