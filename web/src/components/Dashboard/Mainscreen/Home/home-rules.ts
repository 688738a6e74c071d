import type { EventCalendar, EventType, File, Task, Wall } from '../../../../js/types';

/** Behind a space's initial when the space has no colour. */
export const SPACE_COLOR_FALLBACK = '#7c5cff';

const DAY_MS = 86_400_000;

export function greetingKey(hour: number): [string, string] {
  if (hour < 12) return ['home.good_morning', 'Good morning'];
  if (hour < 18) return ['home.good_afternoon', 'Good afternoon'];
  return ['home.good_evening', 'Good evening'];
}

/** The first name with its first letter in upper case. */
export const firstName = (name?: string | null) => (name ? name.charAt(0).toUpperCase() + name.slice(1) : '');

const deadline = (t: Pick<Task, 'deadline'>) => (t.deadline ? new Date(t.deadline).getTime() : NaN);

/** Due first, tasks without a due date last. */
export function byDueDate<T extends Pick<Task, 'deadline'>>(tasks: readonly T[]): T[] {
  return [...tasks].sort((a, b) => {
    const x = deadline(a);
    const y = deadline(b);
    if (Number.isNaN(x) || Number.isNaN(y)) return Number(Number.isNaN(x)) - Number(Number.isNaN(y));
    return x - y;
  });
}

/** From today's start to the end of the day 14 days later, local time. */
export function upcomingWindow(now: Date): { start: Date; end: Date } {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const end = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 14, 23, 59, 59, 999);
  return { start, end };
}

export type HomeEvent = EventType & { external?: boolean };

/** A synchronised calendar's item as an event: its own dates, and an id when it has none. */
export function calendarItemEvent(item: EventCalendar & { id?: string | null }, position: number): HomeEvent {
  const start = item.start ?? undefined;
  return {
    id: item.id ?? `gcal-${item.calendar}-${start ?? position}`,
    title: item.title,
    description: item.description,
    location: item.location,
    calendar: item.calendar,
    startDate: start as string | undefined,
    endDate: (item.end ?? undefined) as string | undefined,
    external: true,
  };
}

const startOf = (e: Pick<EventType, 'startDate'>) => new Date(e.startDate ?? NaN).getTime();

/** The events that overlap the window, by start. */
export function eventsInWindow(events: readonly HomeEvent[], window: { start: Date; end: Date }): HomeEvent[] {
  return events
    .filter((e) => {
      const start = startOf(e);
      const end = new Date(e.endDate ?? e.startDate ?? NaN).getTime();
      return !Number.isNaN(start) && end >= window.start.getTime() && start <= window.end.getTime();
    })
    .sort((a, b) => startOf(a) - startOf(b));
}

export interface EventGroup {
  key: string;
  /** Today, tomorrow, or the weekday. */
  label: 'today' | 'tomorrow' | string;
  events: HomeEvent[];
}

/** Consecutive events of one date form a group, labelled by how far the date is from today. */
export function groupByDay(events: readonly HomeEvent[], now: Date, locale?: string): EventGroup[] {
  const groups: EventGroup[] = [];
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  for (const e of events) {
    // An event that began before today and still runs shows under today.
    const start = new Date(Math.max(new Date(e.startDate!).getTime(), today));
    const key = start.toLocaleDateString(locale, { weekday: 'short', month: 'short', day: 'numeric' });
    const last = groups.at(-1);
    if (last?.key === key) {
      last.events.push(e);
      continue;
    }
    const days = Math.round((new Date(start.getFullYear(), start.getMonth(), start.getDate()).getTime() - today) / DAY_MS);
    const label = days === 0 ? 'today' : days === 1 ? 'tomorrow' : start.toLocaleDateString(locale, { weekday: 'long' });
    groups.push({ key, label, events: [e] });
  }
  return groups;
}

export interface RecentItem {
  id: string;
  name: string;
  date: number;
  kind: 'doc' | 'file';
  image?: string;
  emoji?: string;
  cover?: string;
  projectId?: string;
  folderId?: string;
}

const timeOf = (v?: string | Date | null) => (v ? new Date(v).getTime() || 0 : 0);

/** Files and documents as one list, newest first, at most six. */
export function recentItems(docs: readonly Wall[], files: readonly File[]): RecentItem[] {
  const items: RecentItem[] = [
    ...files.map((f) => ({
      id: f.id,
      name: f.name ?? '',
      date: timeOf(f.createdAt),
      kind: 'file' as const,
      image: f.type?.startsWith('image') ? (f.url ?? undefined) : undefined,
    })),
    ...docs.map((d) => ({
      id: d.id,
      name: d.title ?? '',
      date: timeOf(d.updatedAt ?? d.createdAt),
      kind: 'doc' as const,
      emoji: d.emoji ?? undefined,
      cover: d.cover ?? undefined,
      projectId: d.project?.id,
      folderId: d.folder?.id,
    })),
  ];
  return items.sort((a, b) => b.date - a.date).slice(0, 6);
}

/** How long ago, in whole units: the key, its default text and the count. */
export function relativeDate(date: number, now: number): [string, string, number?] {
  const minutes = Math.floor((now - date) / 60_000);
  if (minutes < 1) return ['home.just_now', 'Just now'];
  if (minutes < 60) return ['home.minutes_ago', '{{count}}m ago', minutes];
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return ['home.hours_ago', '{{count}}h ago', hours];
  const days = Math.floor(hours / 24);
  if (days === 1) return ['general.yesterday', 'Yesterday'];
  return ['home.days_ago', '{{count}}d ago', days];
}

/** A report's Markdown as one line of plain words. */
export function reportPreview(content?: string | null): string {
  return (content ?? '')
    .replace(/```[\s\S]*?```/g, ' ')
    .replace(/[#>*_`~-]/g, '')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/\s+/g, ' ')
    .trim();
}
