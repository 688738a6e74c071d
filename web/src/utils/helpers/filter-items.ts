import { localMidnight, timeOf, type DisplayFilters, type DisplayItem } from "./display-item";

const WINDOW_DAYS = new Map([["day", 1], ["week", 7], ["month", 30]]);
const PRIORITIES = new Map([["low", 0], ["normal", 1], ["high", 2], ["urgent", 3]]);

// Kinds of a file by its MIME type and category.
const FILE_KINDS = new Map<string, (type: string, category: string) => boolean>([
  ["media", (type) => type.includes("image") || type.includes("video")],
  ["document", (type) => !type.includes("image") && !type.includes("video")],
  ["photo", (type) => type.includes("image")],
  ["video", (type) => type.includes("video")],
  ["pdf", (type) => type.includes("pdf")],
  ["text", (type) => type.includes("text")],
  ["story", (_type, category) => category === "story"],
]);

// The window's start, kept until the day changes: a list filters thousands of items at once.
let cutOff = { days: 0, from: 0, until: 0, at: 0 };

function windowStart(days: number): number {
  const now = Date.now();
  if (cutOff.days !== days || now < cutOff.from || now >= cutOff.until) {
    cutOff = { days, from: localMidnight(0, now).getTime(), until: localMidnight(1, now).getTime(), at: localMidnight(-days, now).getTime() };
  }
  return cutOff.at;
}

/** Whether a completed task falls out of the completed window. */
function outsideCompletedWindow(item: DisplayItem, completed: DisplayFilters["completed"]): boolean {
  const days = completed ? WINDOW_DAYS.get(completed) : undefined;
  if (days === undefined) return false;
  if (!item.stateProject || item.stateProject.value?.toLowerCase() !== "completed") return false;
  const at = timeOf(item.completedAt) ?? timeOf(item.updatedAt);
  if (at === undefined) return true;
  return at < windowStart(days);
}

const hasId = (list: DisplayItem["tags"] | DisplayItem["users"], id: string) => !!list?.some((entry) => entry?.id === id);

/** Whether the display filters show an item. */
export function filterItems(item: DisplayItem, filters?: DisplayFilters | null): boolean {
  if (outsideCompletedWindow(item, filters?.completed)) return false;
  const filter = filters?.filter;
  if (!filter || filter === "all") return true;
  if (filter === "folder") return !!item.folder;
  const kind = FILE_KINDS.get(filter);
  if (kind && item.type && item.category) return kind(item.type, item.category);
  if (PRIORITIES.has(filter)) return item.priority === PRIORITIES.get(filter);
  return (
    item.sprint?.id === filter ||
    hasId(item.tags, filter) ||
    hasId(item.users, filter) ||
    item.author?.id === filter ||
    item.project?.id === filter
  );
}
