import { describe, expect, it } from "vitest";
import { sortedItems, sortItems } from "./sort-items";
import { sortByCreatedAt, sortByLastMessage } from "./sorters";
import type { DisplayFilters, DisplayItem } from "./display-item";

const order = (items: DisplayItem[], filters?: DisplayFilters) => [...items].sort((a, b) => sortItems(a, b, filters)).map((i) => i.id);
const task = (id: string, fields: DisplayItem = {}): DisplayItem => ({ __typename: "Task", id, ...fields });
const day = (d: number) => new Date(Date.UTC(2025, 0, d)).toISOString();

describe("sortItems", () => {
  it.each<{ name: string; items: DisplayItem[]; filters?: DisplayFilters; expected: string[] }>([
    {
      name: "priority, a missing one counting as normal",
      items: [task("high", { priority: 2 }), task("none"), task("low", { priority: 0 })],
      filters: { order: "priority" },
      expected: ["low", "none", "high"],
    },
    {
      name: "priority, descending",
      items: [task("high", { priority: 2 }), task("none"), task("low", { priority: 0 })],
      filters: { order: "priority", asc: false },
      expected: ["high", "none", "low"],
    },
    {
      name: "due date: later deadlines first, undated last",
      items: [task("undated"), task("tomorrow", { deadline: day(2) }), task("next week", { deadline: day(8) })],
      filters: { order: "duedate", asc: true },
      expected: ["next week", "tomorrow", "undated"],
    },
    {
      name: "due date, descending",
      items: [task("undated"), task("tomorrow", { deadline: day(2) }), task("next week", { deadline: day(8) })],
      filters: { order: "duedate", asc: false },
      expected: ["undated", "tomorrow", "next week"],
    },
    {
      name: "name, else title, else Untitled, by locale",
      items: [task("z", { name: "zebra" }), task("t", { title: "Ábaco" }), task("u"), task("b", { name: "banana" })],
      filters: { order: "name" },
      expected: ["t", "b", "u", "z"],
    },
    {
      name: "assignee: first assignee's full name; none sorts first",
      items: [
        task("kim", { users: [{ firstname: "Kim", lastname: "Lee" }, { firstname: "Al", lastname: "B" }] }),
        task("nobody", { users: [] }),
        task("ann", { users: [{ firstname: "Ann", lastname: "Zed" }] }),
      ],
      filters: { order: "assignee" },
      expected: ["nobody", "ann", "kim"],
    },
    {
      name: "author of items without assignees",
      items: [
        { __typename: "File", id: "mo", author: { firstname: "Mo", lastname: "X" } },
        { __typename: "File", id: "none" },
        { __typename: "File", id: "eve", author: { firstname: "Eve", lastname: "Y" } },
      ],
      filters: { order: "author" },
      expected: ["none", "eve", "mo"],
    },
    {
      name: "list name, tasks in no list first",
      items: [task("b", { sprint: { id: "2", name: "Beta" } }), task("none"), task("a", { sprint: { id: "1", name: "Alpha" } })],
      filters: { order: "sprint" },
      expected: ["none", "a", "b"],
    },
    {
      name: "type by locale",
      items: [{ id: "v", type: "video/mp4" }, { id: "none" }, { id: "i", type: "image/png" }],
      filters: { order: "type" },
      expected: ["none", "i", "v"],
    },
    {
      name: "uploaded: newer first",
      items: [{ id: "old", createdAt: day(1) }, { id: "new", createdAt: day(9) }],
      filters: { order: "uploaded" },
      expected: ["new", "old"],
    },
    {
      name: "updated: newer first",
      items: [{ id: "old", updatedAt: day(1) }, { id: "new", updatedAt: day(9) }],
      filters: { order: "updated" },
      expected: ["new", "old"],
    },
    {
      name: "shared after unshared",
      items: [{ id: "s", shared: true }, { id: "n", shared: false }, { id: "u" }],
      filters: { order: "shared" },
      expected: ["n", "u", "s"],
    },
    {
      name: "default: two files newest first",
      items: [{ __typename: "File", id: "old", createdAt: day(1) }, { __typename: "File", id: "new", createdAt: day(5) }],
      expected: ["new", "old"],
    },
    {
      name: "default: two documents most recently updated first",
      items: [{ __typename: "Wall", id: "old", updatedAt: day(1) }, { __typename: "Wall", id: "new", updatedAt: day(5) }],
      filters: { order: "default" },
      expected: ["new", "old"],
    },
    {
      name: "default: two folders by name",
      items: [{ __typename: "Folder", id: "z", name: "Zoo" }, { __typename: "Folder", id: "a", name: "apple" }],
      expected: ["a", "z"],
    },
    {
      name: "default: tasks by the state grouping's key",
      items: [task("3", { positionSection: 3, positionDuedate: 1 }), task("1", { positionSection: 1, positionDuedate: 3 })],
      filters: { group: "section" },
      expected: ["1", "3"],
    },
    {
      name: "default: tasks by the due-date grouping's key",
      items: [task("3", { positionSection: 3, positionDuedate: 1 }), task("1", { positionSection: 1, positionDuedate: 3 })],
      filters: { group: "duedate" },
      expected: ["3", "1"],
    },
    {
      name: "default: tasks by the assignee grouping's key, descending",
      items: [task("a", { positionAsignee: 1 }), task("b", { positionAsignee: 2 })],
      filters: { group: "assignee", asc: false },
      expected: ["b", "a"],
    },
  ])("$name", ({ items, filters, expected }) => {
    expect(order(items, filters)).toEqual(expected);
    expect(sortedItems(items, filters).map((i) => i.id)).toEqual(expected);
  });

  it("under default order a task without the key compares equal to any other", () => {
    const filters: DisplayFilters = { group: "section" };
    expect(sortItems(task("a"), task("b", { positionSection: 5 }), filters)).toBe(0);
    expect(sortItems(task("a", { positionSection: 5 }), task("b", { positionSection: null }), filters)).toBe(0);
  });

  it("sortedItems leaves the given list as it was", () => {
    const items = [task("b", { positionSection: 2 }), task("a", { positionSection: 1 })];
    expect(sortedItems(items).map((i) => i.id)).toEqual(["a", "b"]);
    expect(items.map((i) => i.id)).toEqual(["b", "a"]);
  });
});

describe("sorters", () => {
  it("sortByLastMessage puts the latest message first", () => {
    const entries = [{ id: "a", lastMessage: day(1) }, { id: "b" }, { id: "c", lastMessage: day(3) }];
    expect(entries.sort(sortByLastMessage).map((e) => e.id)).toEqual(["c", "a", "b"]);
  });

  it("sortByCreatedAt puts the newest first", () => {
    const entries = [{ id: "a", createdAt: day(1) }, { id: "c", createdAt: day(3) }, { id: "b", createdAt: day(2) }];
    expect(entries.sort(sortByCreatedAt).map((e) => e.id)).toEqual(["c", "b", "a"]);
  });
});
