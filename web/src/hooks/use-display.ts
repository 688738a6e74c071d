import { useCallback, useMemo, useState } from 'react';
import { useParams } from './use-params-wrapper';

export type DisplayType = 'task' | 'file' | 'doc' | 'folder';
export type GroupType = 'section' | 'duedate' | 'assignee';
export type CompletedWindow = 'all' | 'day' | 'week' | 'month';

/** Display settings of a list, one record per space and list type. */
export interface FilterType {
  /** Kept in memory only. */
  search: string;
  grid: boolean;
  filter: string;
  group: GroupType;
  order: string;
  asc: boolean;
  completed: CompletedWindow;
}

export const DEFAULT_COMPLETED: CompletedWindow = 'week';

export function filtersKey(spaceId: string | undefined, type: DisplayType): string {
  const list = type === 'task' ? 'tasks' : type === 'file' ? 'files' : 'docs';
  return `filters_${spaceId ?? 'overview'}_${list}`;
}

export function defaultFilters(type: DisplayType, hasSpace: boolean): FilterType {
  const grid = type === 'task' ? hasSpace : type === 'doc';
  return { search: '', grid, filter: 'all', group: hasSpace ? 'section' : 'duedate', order: 'default', asc: true, completed: DEFAULT_COMPLETED };
}

function readStored(spaceId: string | undefined, type: DisplayType): Partial<FilterType> | null {
  try {
    const raw = window.localStorage.getItem(filtersKey(spaceId, type));
    if (!raw) return null;
    const parsed: unknown = JSON.parse(raw);
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Partial<FilterType>) : null;
  } catch {
    return null;
  }
}

/** The stored record merged over the defaults; the defaults alone when nothing valid is stored. */
export function readFilters(spaceId: string | undefined, type: DisplayType): FilterType {
  const defaults = defaultFilters(type, !!spaceId);
  const stored = readStored(spaceId, type);
  // The search text is never taken from storage.
  return stored ? { ...defaults, ...stored, search: defaults.search } : defaults;
}

/** Only files, and tasks inside a space, honour a stored grid; grouping follows where the list is. */
export function effectiveFilters(stored: FilterType, type: DisplayType, spaceId: string | undefined, category: string | undefined): FilterType {
  const defaults = defaultFilters(type, !!spaceId);
  const honoursGrid = category === 'files' || (category === 'tasks' && !!spaceId);
  const group: GroupType = !spaceId ? 'duedate' : !category ? 'section' : stored.group;
  return { ...stored, grid: honoursGrid ? stored.grid : defaults.grid, group };
}

/** The stored `completed` window of a space and type. */
export function readCompletedWindow(spaceId: string | undefined | null, type: DisplayType): CompletedWindow {
  const value = readStored(spaceId ?? undefined, type)?.completed;
  return value === 'all' || value === 'day' || value === 'week' || value === 'month' ? value : DEFAULT_COMPLETED;
}

/** The list's display settings for the route's space. */
export function useDisplay(type: DisplayType) {
  const { project, category } = useParams();
  const [current, setCurrent] = useState(() => ({ space: project, filters: readFilters(project, type) }));
  // Re-read when the route's space changes, in the same render.
  let stored = current.filters;
  if (current.space !== project) {
    stored = readFilters(project, type);
    setCurrent({ space: project, filters: stored });
  }

  const filters = useMemo(() => effectiveFilters(stored, type, project, category), [stored, type, project, category]);
  const defaults = useMemo(() => defaultFilters(type, !!project), [type, project]);

  const handleFilter = useCallback(
    (next: FilterType) => {
      const { search: _search, ...persisted } = next;
      try {
        window.localStorage.setItem(filtersKey(project, type), JSON.stringify(persisted));
      } catch {
        // kept for this page only
      }
      setCurrent({ space: project, filters: next });
    },
    [project, type],
  );

  return { filters, defaultFilters: defaults, handleFilter };
}
