import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '../../../stores/dashboard-state';
import type { Calendar, User } from '../../../../js/types';
import { durationDiff } from '../../../../js/utils';
import { calendarItemColor, tint } from '../../../../hooks/events/calendar-colors';
import { openLocation, openMeetingRoom } from '../../../../hooks/events/event-links';
import { replyLists } from '../../../../hooks/events/event-people';
import { useEventClock } from '../../../../hooks/events/use-event-data';
import { useEventUpdate } from '../../../../hooks/events/use-event-update';
import { Button, cn, dispatchToast, DropdownMenu, Icon, ITEM_ATTR, qvBiCalendar, qvBiMeet, qvBiTask, qvEllipsis, Tooltip } from '../../../../vestrel';
import { UserAvatar } from '../../../basics/UserAvatar';
import { eventPeople, isAllDay, isPastItem, itemKind, rowActions, type AgendaItem } from './agenda';
import { EventMenu } from './EventMenu';

const KIND_ICON = { tasks: qvBiTask, meeting: qvBiMeet, event: qvBiCalendar, external: qvBiCalendar } as const;
const KIND_LABEL = { tasks: 'taskmanagement.task', meeting: 'events.meeting', event: 'general.event', external: 'general.event' } as const;
const RING = { accepted: 'ring-green', invited: 'ring-yellow', rejected: 'ring-red' } as const;

/** One row of the day: an event, a meeting, a task deadline or an external calendar's item. */
export function Event({ evento, calendars, user }: { evento: AgendaItem; calendars: readonly Calendar[]; user?: Pick<User, 'id'> }) {
  const { t } = useTranslation();
  const now = useEventClock();
  const { ediEvent } = useEventUpdate();
  const setModal = useDashboardStore((s) => s.setModal);
  const kind = itemKind(evento);
  const color = calendarItemColor(evento, calendars);
  const past = isPastItem(evento, now);
  const declined = !!user?.id && (evento.usersRejected ?? []).some((u) => u?.id === user.id);
  const actions = rowActions(evento, user?.id, now);
  const people = eventPeople(evento);
  const allDay = isAllDay(evento);

  const start = new Date((evento.start ?? evento.startDate) as string);
  const end = new Date((evento.end ?? evento.endDate ?? evento.start ?? evento.startDate) as string);
  // The browser's own locale, as the event dialog and the home page show times.
  const clock = (d: Date) => d.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
  const when = allDay ? t('time.allday') : kind === 'tasks' ? t('time.deadline') : `${clock(start)} – ${clock(end)}`;

  const answer = async (accept: boolean) => {
    if (!user?.id || !evento.id) return;
    try {
      await ediEvent({ id: evento.id, ...replyLists(evento, user.id, accept) });
    } catch (error) {
      // The data layer has shown why; no success is claimed.
      console.error('Answering the event failed:', error);
      return;
    }
    dispatchToast({
      variant: 'success',
      title: t('general.event'),
      description: t(accept ? 'events.accepted-toast' : 'events.rejected-toast', { title: evento.title ?? '' }),
    });
  };

  const join = () => {
    if (!actions.join) return;
    if ('room' in actions.join) openMeetingRoom(actions.join.room);
    else openLocation(actions.join.address);
  };

  const open = () => {
    if (kind === 'tasks') setModal('task', { id: evento.location });
    else if (kind !== 'external') setModal('event', evento);
  };

  const row = (
    <div
      {...{ [ITEM_ATTR]: evento.id ?? evento.location ?? undefined }}
      data-testid="agenda-row"
      data-kind={kind}
      data-past={past || undefined}
      role="button"
      tabIndex={0}
      className={cn('group flex w-full items-start gap-2.5 rounded-lg px-2 py-2 text-left hover:bg-hover', (past || declined) && 'opacity-40', kind === 'external' ? 'cursor-default' : 'cursor-pointer')}
      onClick={open}
      onKeyDown={(e) => e.key === 'Enter' && e.target === e.currentTarget && open()}
    >
      <span className="mt-0.5 flex size-7 shrink-0 items-center justify-center rounded-md" style={{ background: tint(color), color }}>
        <Icon icon={KIND_ICON[kind]} size="small" />
      </span>
      <span className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="flex items-center gap-1">
          <Tooltip>
            <Tooltip.Trigger>
              <span data-testid="agenda-row-title" className="min-w-0 truncate text-sm font-medium text-primaryText">
                {evento.title}
              </span>
            </Tooltip.Trigger>
            <Tooltip.Content className="max-w-[280px]">{evento.title}</Tooltip.Content>
          </Tooltip>
          {kind !== 'external' && (
            <EventMenu menu="dropdown" event={evento}>
              <button type="button" aria-label={t('general.edit')} data-testid="agenda-row-menu" className="ml-auto rounded p-0.5 opacity-0 hover:bg-secondary-hover group-hover:opacity-100" onClick={(e) => e.stopPropagation()}>
                <Icon icon={qvEllipsis} size="xsmall" />
              </button>
            </EventMenu>
          )}
        </span>
        <span className="flex flex-wrap items-center gap-1 text-xs text-secondaryText">
          <span>{t(KIND_LABEL[kind])}</span>
          <span>·</span>
          <span data-testid="agenda-row-time">{when}</span>
          {kind !== 'tasks' && !allDay && (
            <>
              <span>·</span>
              <span>{durationDiff(start, end)}</span>
            </>
          )}
        </span>
        {people.length > 0 && (
          <span className="mt-1 flex items-center gap-1" data-testid="agenda-row-people">
            {people.slice(0, 3).map(({ user: person, status }) => (
              <UserAvatar key={person.id} user={person} size="3xsmall" data-status={status} className={cn('size-5 ring-2', RING[status])} />
            ))}
            {people.length > 3 && <span className="text-xs text-tertiaryText">+{people.length - 3}</span>}
          </span>
        )}
      </span>
      <span className="flex shrink-0 items-center gap-1" onClick={(e) => e.stopPropagation()}>
        {actions.answer && (
          <>
            <Button size="xsmall" data-testid="agenda-accept" onClick={() => void answer(true)}>
              {t('events.accept')}
            </Button>
            {actions.answer.reject && (
              <Button size="xsmall" variant="secondary" data-testid="agenda-reject" onClick={() => void answer(false)}>
                {t('events.reject')}
              </Button>
            )}
          </>
        )}
        {actions.replied && (
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <Button size="xsmall" variant="secondary" data-testid="agenda-replied">
                {t(actions.replied === 'yes' ? 'events.yes' : 'events.no')}
              </Button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content position="bottom" align="end" className="min-w-[120px]">
              <DropdownMenu.Item data-testid="agenda-replied-yes" onClick={() => void answer(true)}>
                {t('events.yes')}
              </DropdownMenu.Item>
              <DropdownMenu.Item data-testid="agenda-replied-no" onClick={() => void answer(false)}>
                {t('events.no')}
              </DropdownMenu.Item>
            </DropdownMenu.Content>
          </DropdownMenu>
        )}
        {actions.join && (
          <Button size="xsmall" data-testid="agenda-join" onClick={join}>
            {t('events.join')}
          </Button>
        )}
      </span>
    </div>
  );

  return kind === 'external' ? row : <EventMenu event={evento}>{row}</EventMenu>;
}

export default Event;
