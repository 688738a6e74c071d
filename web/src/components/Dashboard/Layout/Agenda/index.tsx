import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { GET_EVENTS_CALENDAR, GET_EVENTS_TASKS } from '../../../../js/graphql/events';
import type { EventCalendar, Task } from '../../../../js/types';
import { CALENDAR_ITEM_COLORS, tint } from '../../../../hooks/events/calendar-colors';
import { useEventData } from '../../../../hooks/events/use-event-data';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useTaskColumns } from '../../../../hooks/tasks/use-task-columns';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { tasksInCalendar, useCalendar } from '../../../../hooks/use-calendar';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { findSpaceTasksInCache } from '../../../../utils/cache-update';
import { rcolor } from '../../../../utils/constants';
import { getCookie } from '../../../../utils/cookies';
import { generateCuid } from '../../../../utils/optimistic';
import { Button, dispatchToast, Icon, qvBiCalendar, qvBiCalendarMono, qvClose, qvEllipsis, qvPlus } from '../../../../vestrel';
import { Calendar } from '../../../basics/Calendar';
import { dayItems, monthWindow, quickTaskPositions, type AgendaItem } from './agenda';
import { CalendarMenu } from './CalendarMenu';
import { Event } from './Event';

/** The events of a month and of the months on either side, so moving between months shows at once. */
function useMonthEvents(date: Date) {
  const shift = (by: number) => monthWindow(new Date(date.getFullYear(), date.getMonth() + by, 1));
  const [before, current, after] = [shift(-1), shift(0), shift(1)];
  // Every event of each window: a month is never cut at a first page.
  useEventData({ ...before, isUnlimited: true });
  useEventData({ ...after, isUnlimited: true });
  return useEventData({ ...current, isUnlimited: true }).events;
}

function QuickTask({ date, onDone }: { date: Date; onDone: () => void }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { project } = useParams();
  const { personalSpace } = useSpaceData();
  const { user } = useCurrentUser();
  const space = project ?? personalSpace?.id;
  const { columns } = useTaskColumns('section', space);
  const { setTask } = useTaskCreate();
  const [name, setName] = useState('');
  const form = useRef<HTMLDivElement>(null);

  // A press outside the form closes it.
  useEffect(() => {
    const outside = (e: PointerEvent) => {
      if (!form.current?.contains(e.target as Node)) onDone();
    };
    document.addEventListener('pointerdown', outside, true);
    return () => document.removeEventListener('pointerdown', outside, true);
  }, [onDone]);

  const create = () => {
    const text = name.trim();
    if (!text) {
      dispatchToast({ variant: 'info', title: t('general.taskname'), description: t('messages.cannot_be_empty') });
      return;
    }
    if (!space) return;
    const first = columns[0]?.id;
    const positions = quickTaskPositions(findSpaceTasksInCache(client, space) as Task[], first);
    void setTask({
      variables: {
        id: generateCuid(),
        name: text,
        project: space,
        stateProject: first,
        deadline: date.toISOString(),
        length: { hours: 0, days: 0, weeks: 0 },
        users: user?.id ? [user.id] : [],
        color: rcolor(),
        ...positions,
      },
    }).catch((error) => console.error('Creating the task failed:', error));
    setName('');
    onDone();
  };

  return (
    <div ref={form} data-testid="agenda-quick-task" className="flex items-center gap-2 rounded-lg border border-primaryBorder p-2">
      <input
        autoFocus
        data-testid="agenda-quick-task-name"
        value={name}
        placeholder={t('general.taskname')}
        className="h-8 min-w-0 flex-1 bg-transparent px-1 text-sm outline-none placeholder:text-tertiaryText"
        onChange={(e) => setName(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.nativeEvent.isComposing && name.trim()) create();
          if (e.key === 'Escape') onDone();
        }}
      />
      <Button size="small" data-testid="agenda-quick-task-add" onClick={create}>
        {t('general.add')}
      </Button>
    </div>
  );
}

/** The right drawer's calendar: the month, the chosen day's events, deadlines and external items. */
export function Agenda() {
  const { t, i18n } = useTranslation();
  const setSlidebar = useDashboardStore((s) => s.setSlidebar);
  const setModal = useDashboardStore((s) => s.setModal);
  const { user } = useCurrentUser();
  const [date, setDate] = useState(() => new Date());
  const [quickTask, setQuickTask] = useState(false);
  const list = useRef<HTMLDivElement>(null);

  const { calendars, accounts } = useCalendar();
  const withTasks = tasksInCalendar(accounts).shown;
  const signedIn = getCookie('user') !== null;
  const tasksFeed = useQuery<{ getEventsTasks?: EventCalendar[] | null }>(GET_EVENTS_TASKS, { skip: !signedIn || !withTasks });
  const externalFeed = useQuery<{ getEventsCalendar?: EventCalendar[] | null }>(GET_EVENTS_CALENDAR, { skip: !signedIn });
  const events = useMonthEvents(date);

  const items = useMemo(
    () =>
      [...(withTasks ? (tasksFeed.data?.getEventsTasks ?? []) : []), ...(externalFeed.data?.getEventsCalendar ?? []), ...events].filter(
        Boolean,
      ) as AgendaItem[],
    [withTasks, tasksFeed.data, externalFeed.data, events],
  );
  const rows = useMemo(() => dayItems(items, date), [items, date]);
  const legends = calendars.filter((c) => c.selected);

  return (
    <div data-testid="agenda" className="flex h-full flex-col border-l border-primaryBorder bg-primary">
      <div className="flex h-12 shrink-0 items-center gap-2 border-b border-primaryBorder px-4">
        <Icon icon={qvBiCalendarMono} size="small" />
        <span className="flex-1 text-sm font-semibold">{t('general.calendar')}</span>
        <CalendarMenu date={date}>
          <button type="button" aria-label={t('general.calendar')} data-testid="agenda-menu" className="rounded p-1 hover:bg-secondary-hover">
            <Icon icon={qvEllipsis} size="small" />
          </button>
        </CalendarMenu>
        <button type="button" aria-label={t('vestrel.close', 'Close')} data-testid="agenda-close" className="rounded p-1 hover:bg-secondary-hover" onClick={() => setSlidebar()}>
          <Icon icon={qvClose} size="small" />
        </button>
      </div>

      <div ref={list} className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto px-3 py-3">
        <div className="flex justify-center">
          <Calendar date={date} setDate={(d) => d && setDate(d)} events={items} calendars={calendars} selectOnNavigate />
        </div>

        {(legends.length > 0 || withTasks) && (
          <div data-testid="agenda-legends" className="flex flex-wrap gap-1.5">
            {legends.map((c) => {
              const color = c.backgroundColor || CALENDAR_ITEM_COLORS.external;
              return (
                <span key={c.id} data-testid="agenda-legend" className="flex max-w-[110px] items-center gap-1 rounded-full px-2 py-0.5 text-xs" style={{ color, background: tint(color) }}>
                  <span className="size-1.5 shrink-0 rounded-full" style={{ background: color }} />
                  <span className="truncate">{c.title}</span>
                </span>
              );
            })}
            {withTasks && (
              <span data-testid="agenda-legend-tasks" className="flex items-center gap-1 rounded-full px-2 py-0.5 text-xs" style={{ color: CALENDAR_ITEM_COLORS.tasks, background: 'rgba(15, 200, 239, 0.1)' }}>
                <span className="size-1.5 rounded-full" style={{ background: CALENDAR_ITEM_COLORS.tasks }} />
                {t('categories.tasks')}
              </span>
            )}
          </div>
        )}

        <span data-testid="agenda-day" className="px-1 text-xs font-semibold tracking-wide text-secondaryText">
          {date.toLocaleDateString(i18n.language, { weekday: 'long', month: 'short', day: 'numeric' }).toUpperCase()}
        </span>

        <div data-testid="agenda-rows" className="flex flex-col gap-0.5">
          {rows.map((item) => (
            <Event key={`${item.id ?? item.location ?? item.title}-${String(item.start ?? item.startDate)}`} evento={item} calendars={calendars} user={user} />
          ))}
          {rows.length === 0 && !quickTask && (
            <div data-testid="agenda-empty" className="flex flex-col items-center gap-2 py-8 text-center text-sm text-secondaryText">
              <Icon icon={qvBiCalendar} size="xlarge" />
              {t('messages.empty-state-v3', { name: t('general.event_plural') })}
            </div>
          )}
          {quickTask && <QuickTask date={date} onDone={() => setQuickTask(false)} />}
        </div>
      </div>

      <div className="flex shrink-0 gap-2 border-t border-primaryBorder p-3">
        <Button
          size="small"
          variant="secondary"
          width="full"
          data-testid="agenda-new-task"
          startAdornment={<Icon icon={qvPlus} size="small" />}
          onClick={() => {
            setQuickTask(true);
            requestAnimationFrame(() => list.current?.scrollTo({ top: list.current.scrollHeight, behavior: 'smooth' }));
          }}
        >
          {t('general.createtask')}
        </Button>
        <Button size="small" width="full" data-testid="agenda-new-event" startAdornment={<Icon icon={qvPlus} size="small" />} onClick={() => setModal('event', { date })}>
          {t('general.createevent')}
        </Button>
      </div>
    </div>
  );
}

export default Agenda;
