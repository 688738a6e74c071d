import type { FilterType } from "../../hooks/use-display";
import type { Maybe } from "../../js/types";

type When = Maybe<string | number | Date>;
type Named = { id?: Maybe<string>; firstname?: Maybe<string>; lastname?: Maybe<string> };

/** What the display rules read of a task, file, folder, document or tag. */
export interface DisplayItem {
  __typename?: string;
  id?: Maybe<string>;
  name?: Maybe<string>;
  title?: Maybe<string>;
  type?: Maybe<string>;
  category?: Maybe<string>;
  folder?: unknown;
  shared?: Maybe<boolean>;
  priority?: Maybe<number>;
  deadline?: When;
  completedAt?: When;
  updatedAt?: When;
  createdAt?: When;
  stateProject?: Maybe<{ value?: Maybe<string> }>;
  sprint?: Maybe<{ id?: Maybe<string>; name?: Maybe<string> }>;
  tags?: Maybe<Maybe<{ id?: Maybe<string> }>[]>;
  users?: Maybe<Maybe<Named>[]>;
  author?: Maybe<Named>;
  project?: Maybe<{ id?: Maybe<string> }>;
  positionSection?: Maybe<number>;
  positionDuedate?: Maybe<number>;
  positionAsignee?: Maybe<number>;
}

/** The display settings the rules read; a missing one counts as its neutral value. */
export type DisplayFilters = Partial<Pick<FilterType, "filter" | "order" | "asc" | "completed" | "group">>;

// Sorting compares each date many times; a text is parsed once. Bounded so a long session cannot grow it.
const parsed = new Map<string, number>();
const PARSED_LIMIT = 50_000;

function parse(text: string): number {
  let ms = parsed.get(text);
  if (ms === undefined) {
    if (parsed.size >= PARSED_LIMIT) parsed.clear();
    ms = Date.parse(text);
    parsed.set(text, ms);
  }
  return ms;
}

/** Milliseconds of a date, a date text or a time stamp; undefined when absent or unreadable. */
export function timeOf(value: When | undefined): number | undefined {
  if (value === null || value === undefined || value === "") return undefined;
  const ms = typeof value === "number" ? value : typeof value === "string" ? parse(value) : value.getTime();
  return Number.isNaN(ms) ? undefined : ms;
}

/** Local midnight at the start of the day `days` after today (negative: before). */
export function localMidnight(days = 0, now: Date | number = Date.now()): Date {
  const d = new Date(now);
  d.setHours(0, 0, 0, 0);
  d.setDate(d.getDate() + days);
  return d;
}
