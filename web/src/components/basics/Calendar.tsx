import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, cn, qvChrevronLeft, qvChrevronRight } from '../../vestrel';
import { checkEvent, type EventSpan } from '../../js/utils';
import type { Calendar as SyncedCalendar } from '../../js/types';
import { TASKS_CALENDAR, calendarItemColor, type CalendarItemLike } from '../../hooks/events/calendar-colors';

const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];
const WEEKDAYS = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun'];

export interface CalendarItem extends EventSpan, CalendarItemLike {}

export interface CalendarProps {
  /** Called with the chosen day, or with nothing from the clear button. */
  setDate: (date?: Date) => void;
  /** The chosen day; null for none. */
  date?: Date | null;
  events?: readonly CalendarItem[];
  calendars?: readonly SyncedCalendar[];
  enableClearButton?: boolean;
  selectOnNavigate?: boolean;
}

export const daysInMonth = (year: number, month: number) => new Date(year, month + 1, 0).getDate();

/** Blank cells before day 1 in a grid that starts on Monday. */
export const leadingBlanks = (year: number, month: number) => (new Date(year, month, 1).getDay() + 6) % 7;

/** The same day number one month away, clamped to that month's last day. */
export function shiftMonth(date: Date, by: number): Date {
  const target = new Date(date.getFullYear(), date.getMonth() + by, 1, date.getHours(), date.getMinutes(), date.getSeconds(), date.getMilliseconds());
  target.setDate(Math.min(date.getDate(), daysInMonth(target.getFullYear(), target.getMonth())));
  return target;
}

/** Up to four dot kinds per day of the month, in order of first appearance. */
export function dotsByDay(items: readonly CalendarItem[], calendars: readonly SyncedCalendar[], year: number, month: number): Map<number, string[]> {
  const byDay = new Map<number, { kinds: string[]; colors: string[] }>();
  for (const item of items) {
    if (!checkEvent(item, year, month)) continue;
    const start = new Date((item.start ?? item.startDate) as string | number | Date);
    if (start.getFullYear() !== year || start.getMonth() !== month) continue;
    const color = calendarItemColor(item, calendars);
    const kind = item.calendar === TASKS_CALENDAR ? 'tasks' : item.calendar ? `calendar:${item.calendar}` : color;
    const day = byDay.get(start.getDate()) ?? { kinds: [], colors: [] };
    if (!day.kinds.includes(kind) && day.kinds.length < 4) {
      day.kinds.push(kind);
      day.colors.push(color);
    }
    byDay.set(start.getDate(), day);
  }
  return new Map([...byDay].map(([d, v]) => [d, v.colors]));
}

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

/** The month grid, Monday first: the client's one date picker. */
export function Calendar({ setDate, date: given, events = [], calendars = [], enableClearButton = false, selectOnNavigate = false }: CalendarProps) {
  const { t } = useTranslation();
  // Absent means today; null means no chosen day.
  const [today] = useState(() => new Date());
  const chosen = given === undefined ? today : given;
  const [shown, setShown] = useState<Date>(() => chosen ?? new Date());
  const chosenTime = chosen?.getTime();
  useEffect(() => {
    if (chosenTime !== undefined) setShown(new Date(chosenTime));
  }, [chosenTime]);

  const year = shown.getFullYear();
  const month = shown.getMonth();
  const dots = useMemo(() => dotsByDay(events, calendars, year, month), [events, calendars, year, month]);
  const now = new Date();

  const navigate = (by: number) => {
    const next = shiftMonth(shown, by);
    setShown(next);
    if (selectOnNavigate) setDate(next);
  };

  return (
    <div data-testid="calendar" className="flex w-full max-w-[260px] flex-col gap-1 p-2 text-xs">
      <div className="flex items-center justify-between">
        <button type="button" data-testid="calendar-prev" aria-label="‹" className="rounded p-1 hover:bg-secondary-hover" onClick={() => navigate(-1)}>
          <Icon icon={qvChrevronLeft} size="xsmall" />
        </button>
        <span data-testid="calendar-month" className="font-semibold">
          {t(`time.${MONTHS[month]}`)} {year}
        </span>
        <button type="button" data-testid="calendar-next" aria-label="›" className="rounded p-1 hover:bg-secondary-hover" onClick={() => navigate(1)}>
          <Icon icon={qvChrevronRight} size="xsmall" />
        </button>
      </div>
      <div className="grid grid-cols-7 text-center">
        {WEEKDAYS.map((d) => (
          <span key={d} className="py-1 text-[10px] text-secondaryText">
            {t(`time.${d}`)}
          </span>
        ))}
        {Array.from({ length: leadingBlanks(year, month) }, (_, i) => (
          <span key={`blank-${i}`} data-blank />
        ))}
        {Array.from({ length: daysInMonth(year, month) }, (_, i) => {
          const day = i + 1;
          const cell = new Date(year, month, day);
          const isToday = sameDay(cell, now);
          const isChosen = !!chosen && sameDay(cell, chosen);
          const endOfDay = new Date(year, month, day + 1);
          const past = endOfDay.getTime() <= now.getTime() && !isToday && !isChosen;
          return (
            <button
              key={day}
              type="button"
              data-day={day}
              data-today={isToday || undefined}
              data-chosen={isChosen || undefined}
              data-past={past || undefined}
              className={cn(
                'relative flex h-7 flex-col items-center justify-center rounded-md hover:bg-secondary-hover hover:opacity-100',
                past && 'opacity-40',
                isToday && 'font-bold text-blue',
                isChosen && 'bg-blue text-white hover:bg-blue',
              )}
              onClick={() => setDate(cell)}
            >
              {day}
              {dots.has(day) && (
                <span className="absolute bottom-0.5 flex gap-px">
                  {dots.get(day)!.map((color, n) => (
                    <span key={n} className="size-1 rounded-full" style={{ background: color }} />
                  ))}
                </span>
              )}
            </button>
          );
        })}
      </div>
      {enableClearButton && (
        <button type="button" data-testid="calendar-clear" className="mt-1 w-full rounded-md py-1.5 hover:bg-secondary-hover" onClick={() => setDate(undefined)}>
          {t('time.cleardate')}
        </button>
      )}
    </div>
  );
}

export default Calendar;
