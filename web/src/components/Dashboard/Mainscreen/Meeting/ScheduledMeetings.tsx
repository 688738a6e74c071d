import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useVirtualizer } from '@tanstack/react-virtual';
import { meetingRoomAddress, openMeetingRoom } from '../../../../hooks/events/event-links';
import type { EnrichedMeeting } from '../../../../hooks/events/event-lists';
import { idsOf, replyLists } from '../../../../hooks/events/event-people';
import { useEventUpdate } from '../../../../hooks/events/use-event-update';
import { useAutoPaginate } from '../../../../hooks/use-auto-paginate';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import type { User } from '../../../../js/types';
import { Button, ButtonIcon, DropdownMenu, Icon, Skeleton, cn, qvChrevronDown, qvCopy, qvEllipsis, qvVideo, useClipboard } from '../../../../vestrel';
import { UserAvatar } from '../../../basics/UserAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { EventMenu } from '../../Layout/Agenda/EventMenu';

/** Who a row shows: the author first unless among the answers, then those who accepted and have a picture. */
export function meetingPeople(meeting: Pick<EnrichedMeeting, 'author' | 'usersAccepted' | 'usersRejected'>): User[] {
  const answered = [...idsOf(meeting.usersAccepted), ...idsOf(meeting.usersRejected)];
  const author = meeting.author && !answered.includes(meeting.author.id) ? [meeting.author as User] : [];
  const accepted = (meeting.usersAccepted ?? []).filter((u): u is User => !!u?.id && !!u.profileImg);
  return [...author, ...accepted];
}

export type MeetingBadge = 'live' | 'past' | 'today' | null;

/** What a row shows for the user: its answer, badge, join and answer buttons and how faint it is. */
export function meetingRowState(meeting: Pick<EnrichedMeeting, 'author' | 'usersAccepted' | 'usersRejected' | 'meet' | '_isNow' | '_isPast' | '_dateDisplay'>, me: string | null | undefined) {
  const accepted = !!me && idsOf(meeting.usersAccepted).includes(me);
  const declined = !!me && idsOf(meeting.usersRejected).includes(me);
  const isAuthor = !!me && meeting.author?.id === me;
  const live = meeting._isNow;
  const past = meeting._isPast && !live;
  const badge: MeetingBadge = live ? 'live' : past ? 'past' : meeting._dateDisplay === 'today' ? 'today' : null;
  return {
    accepted,
    declined,
    isAuthor,
    live,
    past,
    badge,
    canJoin: !past && !!meeting.meet?.id,
    canAnswer: !meeting._isPast && !isAuthor,
    opacity: past ? (declined ? 0.4 : 0.6) : 1,
  };
}

/** A meeting's address without its scheme. */
const shownAddress = (roomId: string) => meetingRoomAddress(roomId).replace(/^[a-z]+:\/\//i, '');

export function MeetingRow({ meeting }: { meeting: EnrichedMeeting }) {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const setModal = useDashboardStore((s) => s.setModal);
  const { ediEvent } = useEventUpdate();
  const { copyToClipboard } = useClipboard();
  const me = user?.id;
  const { accepted, declined, live, past, badge, canJoin, canAnswer, opacity } = meetingRowState(meeting, me);
  const people = meetingPeople(meeting);
  const room = meeting.meet?.id;
  const date = meeting._dateDisplay === 'today' ? t('meetings.today', 'Today') : meeting._dateDisplay === 'yesterday' ? t('meetings.yesterday', 'Yesterday') : meeting._dateDisplay;

  // Each member answers only for themselves: the server merges this into the lists it holds.
  const answer = (accept: boolean) => {
    if (!me) return;
    ediEvent({ id: meeting.id, ...replyLists(meeting, me, accept) }).catch((error) => console.error('Answering the meeting failed:', error));
  };
  const stop = { onClick: (e: { stopPropagation: () => void }) => e.stopPropagation() };

  return (
    <EventMenu event={meeting}>
      <div
        role="button"
        tabIndex={0}
        data-testid="meeting-row"
        data-meeting={meeting.id}
        data-live={live || undefined}
        data-past={past || undefined}
        className={cn(
          'group relative flex cursor-pointer items-center gap-4 overflow-hidden rounded-lg border py-3 pl-5 pr-3 hover:bg-secondary-hover',
          live ? 'border-green' : 'border-primaryBorder',
        )}
        style={opacity < 1 ? { opacity } : undefined}
        onClick={() => setModal('event', meeting)}
        // The row's own menu, not the page's.
        onContextMenu={(e) => e.stopPropagation()}
        onKeyDown={(e) => e.key === 'Enter' && e.target === e.currentTarget && setModal('event', meeting)}
      >
        <span className={cn('absolute inset-y-0 left-0 w-1', live ? 'bg-green' : past ? 'bg-grey' : 'bg-blue')} />
        <div className="flex w-14 shrink-0 flex-col">
          <span className="text-sm font-semibold">{meeting._startTime}</span>
          <span className="text-xs text-secondaryText">{meeting._duration}</span>
        </div>
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <span data-testid="meeting-title" className="truncate text-sm font-semibold">
            {meeting.title}
          </span>
          <div className="flex min-w-0 items-center gap-2 text-xs text-secondaryText">
            {meeting._timeHint && <span className="text-blue">{meeting._timeHint}</span>}
            <span data-testid="meeting-date">{date}</span>
            {people.length > 0 && (
              <span className="flex items-center gap-1">
                <span className="flex -space-x-1.5">
                  {people.slice(0, 3).map((p) => (
                    <UserAvatar key={p.id} user={p} size="3xsmall" />
                  ))}
                </span>
                {people.length > 3 && <span>+{people.length - 3}</span>}
                <span data-testid="meeting-people">{people.length}</span>
              </span>
            )}
            {room && <span className="truncate font-mono">{shownAddress(room)}</span>}
          </div>
        </div>
        <div className="flex shrink-0 items-center gap-2" {...stop}>
          {badge === 'live' ? (
            <span data-testid="meeting-badge" className="flex items-center gap-1 rounded-full bg-[rgba(5,214,162,0.12)] px-2 py-0.5 text-xs font-semibold text-green">
              <span className="size-1.5 animate-pulse rounded-full bg-green" />
              {t('meetings.live_badge', 'Live')}
            </span>
          ) : badge === 'past' ? (
            <span data-testid="meeting-badge" className="rounded-full bg-secondary px-2 py-0.5 text-xs">
              {t('meetings.past', 'Past')}
            </span>
          ) : (
            badge === 'today' && (
              <span data-testid="meeting-badge" className="rounded-full bg-[rgba(29,124,242,0.1)] px-2 py-0.5 text-xs text-blue">
                {t('meetings.today', 'Today')}
              </span>
            )
          )}
          {canJoin && room && (
            <Button size="small" data-testid="meeting-join" onClick={() => openMeetingRoom(room)}>
              <Icon icon={qvVideo} size="xsmall" />
              {t('events.joinnow', 'Join Now')}
            </Button>
          )}
          {canAnswer && (
            <DropdownMenu>
              <DropdownMenu.Trigger>
                <Button variant="secondary" size="small" data-testid="meeting-answer" data-answer={accepted ? 'going' : declined ? 'not-going' : 'open'}>
                  {accepted ? t('meetings.going', 'Going') : declined ? t('meetings.not_going', 'Not Going') : t('meetings.going_question', 'Going?')}
                  <Icon icon={qvChrevronDown} size="xsmall" />
                </Button>
              </DropdownMenu.Trigger>
              <DropdownMenu.Content align="end">
                <DropdownMenu.Item data-testid="meeting-answer-going" onClick={() => answer(true)}>
                  {t('meetings.going', 'Going')}
                </DropdownMenu.Item>
                <DropdownMenu.Item data-testid="meeting-answer-not-going" onClick={() => answer(false)}>
                  {t('meetings.not_going', 'Not Going')}
                </DropdownMenu.Item>
              </DropdownMenu.Content>
            </DropdownMenu>
          )}
          {room && (
            <ButtonIcon
              variant="ghost"
              size="xsmall"
              shadow={false}
              data-testid="meeting-copy"
              aria-label={t('meetings.copy_link', 'Copy link')}
              icon={<Icon icon={qvCopy} size="small" />}
              onClick={() => void copyToClipboard(meetingRoomAddress(room))}
            />
          )}
          <span className="invisible group-hover:visible">
            <EventMenu menu="dropdown" event={meeting}>
              <ButtonIcon variant="ghost" size="xsmall" shadow={false} aria-label={t('general.more', 'More')} icon={<Icon icon={qvEllipsis} size="small" />} />
            </EventMenu>
          </span>
        </div>
      </div>
    </EventMenu>
  );
}

type Item =
  | { kind: 'heading'; key: string; title: string; count: number }
  | { kind: 'empty'; key: string }
  | { kind: 'separator'; key: string }
  | { kind: 'meeting'; key: string; meeting: EnrichedMeeting }
  | { kind: 'placeholder'; key: string };

export interface ScheduledMeetingsProps {
  meetings: EnrichedMeeting[];
  pastMeetings: EnrichedMeeting[];
  loading: boolean;
  loadingMore: boolean;
  hasMore: boolean;
  loadMoreEvents: () => Promise<unknown>;
  onSchedule: () => void;
}

/** The upcoming meetings, then the past ones, in a list that loads more near its end. */
export function ScheduledMeetings({ meetings, pastMeetings, loading, loadingMore, hasMore, loadMoreEvents, onSchedule }: ScheduledMeetingsProps) {
  const { t } = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  const heading = t('meetings.scheduled', 'Scheduled Meetings');
  const items = useMemo<Item[]>(() => {
    const list: Item[] = [{ kind: 'heading', key: 'upcoming', title: heading, count: meetings.length }];
    if (!meetings.length) list.push({ kind: 'empty', key: 'empty' });
    for (const m of meetings) list.push({ kind: 'meeting', key: `m:${m.id}:${m.startDate}`, meeting: m });
    if (pastMeetings.length) {
      list.push({ kind: 'separator', key: 'separator' });
      list.push({ kind: 'heading', key: 'past', title: t('meetings.past_scheduled', 'Past Scheduled Meetings'), count: pastMeetings.length });
      for (const m of pastMeetings) list.push({ kind: 'meeting', key: `p:${m.id}:${m.startDate}`, meeting: m });
    }
    if (loadingMore) list.push({ kind: 'placeholder', key: 'more-1' }, { kind: 'placeholder', key: 'more-2' });
    return list;
  }, [meetings, pastMeetings, loadingMore, heading, t]);

  const virtual = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: (i) => (items[i].kind === 'meeting' ? 84 : items[i].kind === 'empty' ? 240 : 40),
    getItemKey: (i) => items[i].key,
    // About 600 px of rows beyond the viewport.
    overscan: 8,
  });
  const onScroll = useAutoPaginate({ targetRef: scroller, itemCount: items.length, hasMore, loading: loading || loadingMore, loadMore: loadMoreEvents });

  if (loading && !meetings.length && !pastMeetings.length) {
    return (
      <div aria-busy data-testid="meetings-loading" className="flex flex-col gap-2 p-4">
        {[0, 1, 2].map((i) => (
          <Skeleton key={i} fullWidth height={72} />
        ))}
      </div>
    );
  }

  return (
    <div ref={scroller} onScroll={() => onScroll()} data-testid="scheduled-meetings" className="min-h-0 flex-1 overflow-y-auto px-4 pb-4">
      <div className="relative w-full" style={{ height: virtual.getTotalSize() }}>
        {virtual.getVirtualItems().map((row) => {
          const item = items[row.index];
          return (
            <div key={row.key} ref={virtual.measureElement} data-index={row.index} className="absolute left-0 top-0 w-full pb-2" style={{ transform: `translateY(${row.start}px)` }}>
              {item.kind === 'heading' ? (
                <h2 data-testid="meetings-heading" className="flex items-center gap-2 pt-3 text-sm font-semibold">
                  {item.title}
                  <span className="rounded-full bg-secondary px-2 text-xs text-secondaryText">{item.count}</span>
                </h2>
              ) : item.kind === 'empty' ? (
                <div data-testid="meetings-empty" className="flex flex-col items-center gap-3 py-6 text-center">
                  <img src="/images/collages/EmptyCalendar.svg" alt="" className="h-28" />
                  <p className="text-sm text-secondaryText">{t('meetings.empty_scheduled')}</p>
                  <Button size="small" data-testid="meetings-empty-schedule" onClick={onSchedule}>
                    {t('events.schedulemeeting', 'Schedule Meeting')}
                  </Button>
                </div>
              ) : item.kind === 'separator' ? (
                <hr className="mt-2 border-primaryBorder" />
              ) : item.kind === 'placeholder' ? (
                <Skeleton fullWidth height={72} />
              ) : (
                <MeetingRow meeting={item.meeting} />
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}

export default ScheduledMeetings;
