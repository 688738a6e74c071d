import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { openMeetingRoom } from '../../../../hooks/events/event-links';
import { useEventData } from '../../../../hooks/events/use-event-data';
import { Button, ContextMenu, Icon, Tabs, qvBiMeetMono, qvPlus, qvVideo } from '../../../../vestrel';
import { Header } from '../../../basics/Header';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useEventMeeting } from '../../Layout/Meetings/hooks/use-meeting-room';
import { Recordings } from './Recordings';
import { ScheduledMeetings } from './ScheduledMeetings';

type Tab = 'scheduled' | 'recordings';

/** The meetings page: instant and scheduled meetings, and the recordings of past calls. */
export default function MeetingsPage() {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  const { joinMeeting } = useEventMeeting();
  const { meetings, pastMeetings, loading, loadingMore, hasMore, loadMoreEvents } = useEventData();
  const [tab, setTab] = useState<Tab>('scheduled');

  // The room opens at once with its new id; its page asks again briefly while the server is still creating it.
  const start = () => {
    const id = joinMeeting();
    if (id) openMeetingRoom(id);
  };
  const schedule = () => setModal('event', { type: 'Meeting' });

  const actions = (
    <>
      <ContextMenu.Item data-testid="meets-menu-start" onClick={start}>
        <Icon icon={qvVideo} size="small" />
        {t('events.createmeeting', 'Start a Meeting')}
      </ContextMenu.Item>
      <ContextMenu.Item data-testid="meets-menu-schedule" onClick={schedule}>
        <Icon icon={qvPlus} size="small" />
        {t('events.schedulemeeting', 'Schedule Meeting')}
      </ContextMenu.Item>
    </>
  );

  return (
    <ContextMenu>
      <ContextMenu.Trigger>
        <div data-testid="meets-page" className="flex h-full min-h-0 flex-col">
          <Header icon={qvBiMeetMono} title={t('categories.meets', 'Meets')} basic>
            <div className="ml-auto flex items-center gap-2">
              <Button size="small" data-testid="meets-start" onClick={start}>
                <Icon icon={qvVideo} size="xsmall" />
                {t('events.createmeeting', 'Start a Meeting')}
              </Button>
              <Button variant="secondary" size="small" data-testid="meets-schedule" onClick={schedule}>
                <Icon icon={qvPlus} size="xsmall" />
                {t('events.schedulemeeting', 'Schedule Meeting')}
              </Button>
            </div>
          </Header>
          <Tabs value={tab} onValueChange={(v) => setTab(v as Tab)} className="flex min-h-0 flex-1 flex-col">
            <Tabs.List className="px-4 pt-2">
              <Tabs.Trigger value="scheduled" data-testid="meets-tab-scheduled">
                {t('meetings.scheduled', 'Scheduled Meetings')}
              </Tabs.Trigger>
              <Tabs.Trigger value="recordings" data-testid="meets-tab-recordings">
                {t('meetings.recordings', 'Recordings')}
              </Tabs.Trigger>
            </Tabs.List>
            <Tabs.Content value="scheduled" className="flex min-h-0 flex-1 flex-col">
              <ScheduledMeetings
                meetings={meetings}
                pastMeetings={pastMeetings}
                loading={loading}
                loadingMore={loadingMore}
                hasMore={hasMore}
                loadMoreEvents={loadMoreEvents}
                onSchedule={schedule}
              />
            </Tabs.Content>
            <Tabs.Content value="recordings" className="flex min-h-0 flex-1 flex-col">
              <Recordings />
            </Tabs.Content>
          </Tabs>
        </div>
      </ContextMenu.Trigger>
      <ContextMenu.Content>{actions}</ContextMenu.Content>
    </ContextMenu>
  );
}
