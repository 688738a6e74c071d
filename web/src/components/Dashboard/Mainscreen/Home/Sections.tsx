import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useQuery } from '@apollo/client/react';
import {
  Avatar,
  Button,
  Icon,
  Skeleton,
  cn,
  qvBiCalendarMono,
  qvBiDocMono,
  qvBiFileMono,
  qvBiMeetMono,
  qvClipboardPlus,
  qvClock,
  qvMuGoogleCalendar,
  qvMuLogoBrain,
  qvPlus,
  qvVideo,
} from '../../../../vestrel';
import { GET_EVENTS_CALENDAR } from '../../../../js/graphql/events';
import type { EventCalendar, Report } from '../../../../js/types';
import { useEventData } from '../../../../hooks/events/use-event-data';
import { joinAddress, openLocation, openMeetingRoom } from '../../../../hooks/events/event-links';
import { useReportsData } from '../../../../hooks/reports/use-reports-data';
import useRecentActivity from '../../../../hooks/use-recent-activity';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { initialOf } from '../../../basics/SpaceAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import {
  SPACE_COLOR_FALLBACK,
  calendarItemEvent,
  eventsInWindow,
  groupByDay,
  recentItems,
  relativeDate,
  reportPreview,
  upcomingWindow,
  type HomeEvent,
  type RecentItem,
} from './home-rules';
import { EmptyState, SectionHeader, pressable } from './parts';

const time = (v?: string | Date | null) => (v ? new Date(v).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' }) : '');

function EventRow({ event }: { event: HomeEvent }) {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const setModal = useDashboardStore((s) => s.setModal);
  const meeting = event.type?.toLowerCase() === 'meeting';
  const address = joinAddress(event.location);
  const accepted = (event.usersAccepted ?? []).filter(Boolean);
  const mine = !!user?.id && (event.author?.id === user.id || accepted.some((u) => u.id === user.id));
  const canJoin = (!!event.meet?.id || !!address) && mine;
  const [icon, color] = event.external || !event.type ? [qvMuGoogleCalendar, undefined] : meeting ? [qvBiMeetMono, '#fd3f67'] : [qvBiCalendarMono, '#05D677'];

  const join = () => {
    if (meeting && event.meet?.id)
      openMeetingRoom(event.meet.id);
    else if (address) openLocation(address);
  };
  const open = () => {
    if (event.external) {
      if (address) openLocation(address);
      return;
    }
    setModal('event', event);
  };

  return (
    <div
      {...pressable(open)}
      data-testid="home-event"
      data-event={event.id}
      className="flex items-center gap-3 rounded-md px-2 py-1.5 hover:bg-secondary-hover"
    >
      <span className={cn('flex size-8 shrink-0 items-center justify-center rounded-md', !color && 'bg-secondary')} style={color ? { background: `${color}18`, color } : undefined}>
        <Icon icon={icon} size="medium" />
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span data-testid="home-event-title" className="truncate text-xs font-medium">
          {event.title}
        </span>
        <span className="truncate text-[11px] text-tertiaryText">
          {time(event.startDate)} – {time(event.endDate)}
          {event.location && !address ? ` · ${event.location}` : ''}
        </span>
      </span>
      <span className="flex -space-x-1.5">
        {accepted.slice(0, 3).map((u) => (
          <Avatar key={u.id} size="3xsmall" variant="secondary" className="rounded-full">
            {u.profileImg && <Avatar.Image src={u.profileImg} alt="" />}
            <Avatar.Fallback className="bg-grey text-[8px] text-white">
              {`${u.firstname?.charAt(0) ?? ''}${u.lastname?.charAt(0) ?? ''}`.toUpperCase()}
            </Avatar.Fallback>
          </Avatar>
        ))}
      </span>
      {canJoin && (
        <Button
          size="small"
          data-testid="home-event-join"
          onClick={(e) => {
            e.stopPropagation();
            join();
          }}
        >
          <Icon icon={qvVideo} size="xsmall" />
          {t('events.join')}
        </Button>
      )}
    </div>
  );
}

/** The user's events of the next two weeks, each series by its next occurrence, grouped by day. */
export function UpcomingEventsSection() {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  // Fixed when the section mounts.
  const [now] = useState(() => new Date());
  const range = useMemo(() => upcomingWindow(now), [now]);
  const { events, loading } = useEventData({ startDate: range.start, endDate: range.end, nextRecurringOnly: true });
  const external = useQuery(GET_EVENTS_CALENDAR);
  const items = (external.data as { getEventsCalendar?: EventCalendar[] | null } | undefined)?.getEventsCalendar;
  const groups = useMemo(() => {
    const all: HomeEvent[] = [...events, ...(items ?? []).filter(Boolean).map(calendarItemEvent)];
    return groupByDay(eventsInWindow(all, range), now);
  }, [events, items, range, now]);

  return (
    <section data-testid="home-events" className="flex min-w-0 flex-col">
      <SectionHeader icon={qvBiCalendarMono} title={t('home.upcoming_events', 'Upcoming events')} info={t('home.upcoming_events_info', 'Events scheduled for the next 14 days')} />
      {(loading || external.loading) && !groups.length ? (
        <div aria-busy className="flex flex-col gap-2">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} fullWidth height={36} />
          ))}
        </div>
      ) : groups.length ? (
        <div className="flex max-h-[280px] flex-col gap-2 overflow-y-auto">
          {groups.map((g) => (
            <div key={g.key} data-testid="home-event-group">
              <div data-testid="home-event-day" className="px-2 pb-1 text-[11px] font-semibold uppercase text-tertiaryText">
                {g.label === 'today' ? t('general.today', 'Today') : g.label === 'tomorrow' ? t('home.tomorrow', 'Tomorrow') : g.label} · {g.key}
              </div>
              {g.events.map((e) => (
                <EventRow key={`${e.id}:${e.startDate}`} event={e} />
              ))}
            </div>
          ))}
        </div>
      ) : (
        <EmptyState testId="home-no-events">{t('home.no_events', 'No upcoming events')}</EmptyState>
      )}
      <button type="button" data-testid="home-create-event" className="mt-2 flex items-center gap-1.5 rounded-md px-2 py-1.5 text-xs text-secondaryText hover:bg-secondary-hover" onClick={() => setModal('event')}>
        <Icon icon={qvPlus} size="xsmall" />
        {t('events.create')}
      </button>
    </section>
  );
}

function ActivityCard({ item, now, onOpen }: { item: RecentItem; now: number; onOpen: () => void }) {
  const { t } = useTranslation();
  const [key, fallback, count] = relativeDate(item.date, now);
  const preview = item.image ?? item.cover;
  return (
    <button type="button" data-testid="home-recent" data-kind={item.kind} className="flex w-[190px] min-w-[180px] max-w-[200px] shrink-0 flex-col overflow-hidden rounded-lg border border-primaryBorder text-left hover:bg-secondary-hover" onClick={onOpen}>
      <span className="flex h-[88px] w-full items-center justify-center bg-secondary">
        {preview ? (
          <img src={preview} alt="" className="h-full w-full object-cover" />
        ) : item.emoji ? (
          <span className="text-3xl">{item.emoji}</span>
        ) : (
          <Icon icon={item.kind === 'doc' ? qvBiDocMono : qvBiFileMono} size="2xlarge" className="opacity-50" />
        )}
      </span>
      <span className="flex flex-col gap-1 p-2">
        <span data-testid="home-recent-name" className="truncate text-xs font-medium">
          {item.name}
        </span>
        <span className="flex items-center justify-between gap-2">
          <span className="rounded px-1.5 text-[10px] font-semibold text-white" style={{ background: item.kind === 'doc' ? '#47a1ed' : '#9aafb4' }}>
            {item.kind === 'doc' ? t('general.doc', 'Doc') : t('general.file', 'File')}
          </span>
          <span data-testid="home-recent-date" className="text-[10px] text-tertiaryText">
            {t(key, { defaultValue: fallback, count })}
          </span>
        </span>
      </span>
    </button>
  );
}

/** The scope's newest documents and files. */
export function LatestActivitySection({ scope }: { scope?: string }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const setGallery = useDashboardStore((s) => s.setGallery);
  const { docs, files, loading } = useRecentActivity({ projectId: scope });
  const items = useMemo(() => recentItems(docs, files), [docs, files]);
  const [now] = useState(() => Date.now());

  const open = (item: RecentItem) => {
    if (item.kind === 'file') return setGallery(item.id);
    const space = item.projectId ?? scope ?? 'overview';
    navigate(`/${space}/docs${item.folderId ? `/${item.folderId}` : ''}/d/${item.id}`);
  };

  return (
    <section data-testid="home-recent-activity" className="flex min-w-0 flex-col">
      <SectionHeader icon={qvClock} title={t('home.recent_activity', 'Recent activity')} />
      {loading && !items.length ? (
        <div aria-busy className="flex gap-3 overflow-hidden">
          {[0, 1, 2, 3].map((i) => (
            <Skeleton key={i} width={190} height={140} className="shrink-0" />
          ))}
        </div>
      ) : items.length ? (
        <div className="flex gap-3 overflow-x-auto pb-1">
          {items.map((item) => (
            <ActivityCard key={`${item.kind}:${item.id}`} item={item} now={now} onOpen={() => open(item)} />
          ))}
        </div>
      ) : (
        <EmptyState testId="home-no-recent">{t('home.no_recent_activity', 'No recent activity yet')}</EmptyState>
      )}
    </section>
  );
}

function ReportCard({ report }: { report: Report }) {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  const space = report.space;
  const start = report.dateStart ? new Date(report.dateStart) : null;
  const today = new Date();
  const yesterday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1);
  const sameDay = (a: Date, b: Date) => a.toDateString() === b.toDateString();
  const day = !start
    ? ''
    : sameDay(start, today)
      ? t('general.today', 'Today')
      : sameDay(start, yesterday)
        ? t('general.yesterday', 'Yesterday')
        : start.toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
  const open = () => setModal('report', report);
  return (
    <div
      {...pressable(open)}
      data-testid="home-report"
      data-report={report.id}
      className="flex w-[250px] min-w-[240px] max-w-[260px] shrink-0 cursor-pointer flex-col gap-2 rounded-lg border border-primaryBorder p-3 hover:bg-secondary-hover"
    >
      <span className="flex items-center gap-2">
        <Avatar size="xsmall" variant="primary">
          {space?.logo && <Avatar.Image src={space.logo} alt="" />}
          <Avatar.Fallback className="text-[11px] text-white" style={{ background: space?.color || SPACE_COLOR_FALLBACK }}>
            {initialOf(space?.name ?? t('reports.my_daily_report', 'My Daily report'))}
          </Avatar.Fallback>
        </Avatar>
        <span data-testid="home-report-name" className="min-w-0 flex-1 truncate text-xs font-semibold">
          {space?.name ?? t('reports.my_daily_report', 'My Daily report')}
        </span>
        <span className="flex items-center gap-1 rounded bg-blue/10 px-1.5 py-0.5 text-[10px] font-semibold text-blue">
          <Icon icon={qvMuLogoBrain} size="xsmall" />
          {t('reports.daily')}
        </span>
      </span>
      <span data-testid="home-report-preview" className="line-clamp-3 text-xs text-secondaryText">
        {reportPreview(report.content)}
      </span>
      <span data-testid="home-report-day" className="text-[10px] uppercase text-tertiaryText">
        {day}
      </span>
    </div>
  );
}

/** The latest AI daily report of the user and of each space; hidden when there is none. */
export function TodaysReportsSection({ scope }: { scope?: string }) {
  const { t } = useTranslation();
  const { reports, loading } = useReportsData({ projectId: scope, latest: true });
  const sorted = useMemo(() => [...reports].sort((a, b) => new Date(b.dateStart ?? 0).getTime() - new Date(a.dateStart ?? 0).getTime()), [reports]);
  if (!loading && !sorted.length) return null;
  return (
    <section data-testid="home-reports" className="flex min-w-0 flex-col">
      <SectionHeader
        icon={qvClipboardPlus}
        title={t('home.todays_reports', 'Latest reports')}
        info={t('home.todays_reports_info', 'The most recent AI daily standup for you and each of your spaces')}
      />
      {!sorted.length ? (
        <div aria-busy className="flex gap-3 overflow-hidden">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} width={250} height={120} className="shrink-0" />
          ))}
        </div>
      ) : (
        <div className="flex gap-3 overflow-x-auto pb-1">
          {sorted.map((r) => (
            <ReportCard key={r.id} report={r} />
          ))}
        </div>
      )}
    </section>
  );
}
