import { positionKeyFor, type PositionKey } from "./task-position";
import { timeOf, type DisplayFilters, type DisplayItem } from "./display-item";

// What an item is compared by under one order, read once per item when a whole list is sorted.
interface SortKey {
  kind: string | undefined;
  text: string;
  value: number;
  position: number | undefined;
}

type Rule = "text" | "newerFirst" | "ascending" | "default";

const RULES: Record<string, Rule> = {
  name: "text",
  title: "text",
  type: "text",
  assignee: "text",
  author: "text",
  sprint: "text",
  uploaded: "newerFirst",
  updated: "newerFirst",
  // Later deadlines first; an undated task counts as the epoch, so it comes last.
  duedate: "newerFirst",
  priority: "ascending",
  shared: "ascending",
};

function personName(item: DisplayItem): string {
  const person = Array.isArray(item.users) ? item.users[0] : item.author;
  return person ? `${person.firstname ?? ""} ${person.lastname ?? ""}` : "";
}

function textOf(item: DisplayItem, order: string): string {
  switch (order) {
    case "name":
    case "title":
      return item.name || item.title || "Untitled";
    case "type":
      return item.type ?? "";
    case "sprint":
      return item.sprint?.name ?? "";
    case "assignee":
    case "author":
      return personName(item);
    default:
      return "";
  }
}

function valueOf(item: DisplayItem, order: string): number {
  switch (order) {
    case "uploaded":
      return timeOf(item.createdAt) ?? 0;
    case "updated":
      return timeOf(item.updatedAt) ?? 0;
    case "duedate":
      return timeOf(item.deadline) ?? 0;
    case "priority":
      return item.priority ?? 1;
    case "shared":
      return item.shared ? 1 : 0;
    default:
      return 0;
  }
}

function keyOf(item: DisplayItem, order: string, rule: Rule, positionKey: PositionKey): SortKey {
  if (rule !== "default") return { kind: undefined, text: rule === "text" ? textOf(item, order) : "", value: valueOf(item, order), position: undefined };
  const kind = item.__typename;
  const position = item[positionKey];
  return {
    kind,
    text: kind === "Folder" ? (item.name ?? "") : "",
    value: kind === "File" ? (timeOf(item.createdAt) ?? 0) : kind === "Wall" ? (timeOf(item.updatedAt) ?? 0) : 0,
    position: typeof position === "number" ? position : undefined,
  };
}

function compareKeys(a: SortKey, b: SortKey, rule: Rule): number {
  switch (rule) {
    case "text":
      return a.text.localeCompare(b.text);
    case "newerFirst":
      return b.value - a.value;
    case "ascending":
      return a.value - b.value;
    default: {
      const kind = a.kind === b.kind ? a.kind : undefined;
      if (kind === "Folder") return a.text.localeCompare(b.text);
      if (kind === "File" || kind === "Wall") return b.value - a.value;
      // Tasks by the grouping's key; one without a value compares equal to every other.
      return a.position !== undefined && b.position !== undefined ? a.position - b.position : 0;
    }
  }
}

function settingsOf(filters: DisplayFilters | null | undefined) {
  const order = filters?.order ?? "default";
  return { order, rule: RULES[order] ?? "default", positionKey: positionKeyFor(filters?.group), sign: filters?.asc === false ? -1 : 1 };
}

/** Comparator of two listed items under the display order: negative when `a` comes first. */
export function sortItems(a: DisplayItem, b: DisplayItem, filters?: DisplayFilters | null): number {
  const { order, rule, positionKey, sign } = settingsOf(filters);
  return sign * compareKeys(keyOf(a, order, rule, positionKey), keyOf(b, order, rule, positionKey), rule);
}

/** A sorted copy of a list by the same rule as `sortItems`, reading each item's key only once. */
export function sortedItems<T extends DisplayItem>(items: readonly T[], filters?: DisplayFilters | null): T[] {
  const { order, rule, positionKey, sign } = settingsOf(filters);
  const keyed = items.map((item) => ({ item, key: keyOf(item, order, rule, positionKey) }));
  keyed.sort((a, b) => sign * compareKeys(a.key, b.key, rule));
  return keyed.map((entry) => entry.item);
}
