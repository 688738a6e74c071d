import { useTranslation } from 'react-i18next';
import { Button, Icon, qvVideo } from '../../../vestrel';
import { openMeetingRoom } from '../../../hooks/events/event-links';
import { useEventData } from '../../../hooks/events/use-event-data';
import { useDashboardStore } from '../../stores/dashboard-state';

/** The scheduled meetings happening now, each with its Join. */
export function LiveMeetingsBanner() {
  const { t } = useTranslation();
  const { meetings } = useEventData();
  const setModal = useDashboardStore((s) => s.setModal);
  const live = meetings.filter((m) => m._isNow);
  if (!live.length) return null;
  return (
    <section data-testid="live-meetings" className="m-2 flex flex-col gap-1 rounded-lg border border-primaryBorder bg-primary p-2">
      <header className="flex items-center gap-2 px-1 text-xs font-semibold">
        <span className="size-2 animate-pulse rounded-full bg-green" />
        {t('meetings.live', { defaultValue: 'Live meetings' })}
      </header>
      {live.map((meeting) => (
        <div
          key={meeting.id}
          role="button"
          tabIndex={0}
          data-testid="live-meeting"
          className="flex cursor-pointer items-center gap-2 rounded-md px-1 py-1 hover:bg-secondary-hover"
          onClick={() => setModal('event', meeting)}
          onKeyDown={(e) => e.key === 'Enter' && setModal('event', meeting)}
        >
          <Icon icon={qvVideo} size="small" />
          <span className="min-w-0 flex-1 truncate text-sm">{meeting.title}</span>
          {meeting.meet?.id && (
            <Button
              size="small"
              variant="primary"
              onClick={(e) => {
                e.stopPropagation();
                openMeetingRoom(meeting.meet!.id);
              }}
            >
              {t('events.joinnow')}
            </Button>
          )}
        </div>
      ))}
    </section>
  );
}
