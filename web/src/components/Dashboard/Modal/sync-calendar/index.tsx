import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { tasksInCalendar, useCalendar } from '../../../../hooks/use-calendar';
import { Button, Checkbox, cn, Dialog, Icon, qvBiCalendar, qvTask, qvTrash, Tooltip } from '../../../../vestrel';
import { UserAvatar } from '../../../basics/UserAvatar';
import { CalendarSelector, type CalendarTab } from './CalendarSelector';

type CalendarData = ReturnType<typeof useCalendar>;

function FeaturesTab({ accounts, syncFeatureCalendar }: CalendarData) {
  const { t } = useTranslation();
  const { account, shown } = tasksInCalendar(accounts);
  const busy = useRef(false);
  const toggle = async () => {
    // One change at a time: a second click while the first is on its way would send the same state again.
    if (busy.current) return;
    busy.current = true;
    try {
      await syncFeatureCalendar({ sync: account?.id, feature: 'tasks', active: !shown });
    } catch (error) {
      console.error('Changing the tasks calendar failed:', error);
    } finally {
      busy.current = false;
    }
  };
  return (
    <div
      role="button"
      tabIndex={0}
      data-testid="calendar-feature-tasks"
      className="flex cursor-pointer items-center gap-3 rounded-md p-3 hover:bg-hover"
      onClick={() => void toggle()}
      onKeyDown={(e) => e.key === 'Enter' && void toggle()}
    >
      <span className="flex size-8 items-center justify-center rounded-md bg-[rgba(15,200,239,0.1)] text-[rgb(15,200,239)]">
        <Icon icon={qvTask} size="small" />
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="text-sm font-semibold">{t('categories.tasks')}</span>
        <span className="text-xs text-secondaryText">{t('calendar.dealdlinetasks')}</span>
      </span>
      <span onClick={(e) => e.stopPropagation()}>
        <Checkbox data-testid="calendar-feature-tasks-check" checked={shown} onCheckedChange={() => void toggle()} />
      </span>
    </div>
  );
}

function GoogleTab({ accounts, calendars, selectedAccount, setSelectedAccount, handleGoogleCalendar, removeCalendarAccount, selectCalendar }: CalendarData) {
  const { t } = useTranslation();
  const google = accounts.filter((a) => a.type === 'google');
  if (!google.length) {
    return (
      <div data-testid="calendar-no-account" className="flex h-full flex-col items-center justify-center gap-3 text-center">
        <img src="/images/collages/EmptyUsers.svg" alt="" className="h-28" />
        <p className="text-sm text-secondaryText">{t('calendar.no-calendar')}</p>
        <Button size="small" data-testid="calendar-connect" onClick={handleGoogleCalendar}>
          {t('calendar.sync-calendar')}
        </Button>
      </div>
    );
  }
  const shown = calendars.filter((c) => c.account === selectedAccount);
  return (
    <div className="flex h-full gap-4">
      <div className="flex w-[200px] shrink-0 flex-col gap-1">
        <span className="px-1 text-xs font-semibold text-secondaryText">{t('calendar.googlecalendars')}</span>
        {google.map((a) => (
          <div
            key={a.id}
            role="button"
            tabIndex={0}
            data-testid="calendar-account"
            data-selected={a.id === selectedAccount || undefined}
            className={cn('group flex h-9 cursor-pointer items-center gap-2 rounded-md px-2 text-sm hover:bg-hover', a.id === selectedAccount && 'bg-selected')}
            onClick={() => setSelectedAccount(a.id)}
            onKeyDown={(e) => e.key === 'Enter' && setSelectedAccount(a.id)}
          >
            <UserAvatar user={{ id: a.id, email: a.email, profileImg: a.picture }} size="3xsmall" />
            <Tooltip>
              <Tooltip.Trigger>
                <span className="min-w-0 flex-1 truncate">{a.email}</span>
              </Tooltip.Trigger>
              <Tooltip.Content className="z-[70]">{a.email}</Tooltip.Content>
            </Tooltip>
            <button
              type="button"
              aria-label={t('calendar.remove-account')}
              data-testid="calendar-account-remove"
              className="rounded p-0.5 opacity-0 hover:bg-secondary-hover group-hover:opacity-100"
              onClick={(e) => {
                e.stopPropagation();
                void removeCalendarAccount(a.id);
              }}
            >
              <Icon icon={qvTrash} size="xsmall" />
            </button>
          </div>
        ))}
        <Button size="small" variant="secondary" className="mt-1" data-testid="calendar-connect" onClick={handleGoogleCalendar}>
          {t('calendar.sync-another-calendar')}
        </Button>
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <span className="px-1 text-xs font-semibold text-secondaryText">{t('calendar.sync-calendars')}</span>
        {shown.length === 0 ? (
          <p className="px-1 text-xs text-tertiaryText">{t('calendar.noCalendarsForAccount')}</p>
        ) : (
          shown.map((c) => (
            <label key={c.id} data-testid="calendar-calendar" className="flex h-8 cursor-pointer items-center gap-2 rounded-md px-2 text-sm hover:bg-hover">
              <Checkbox checked={!!c.selected} onCheckedChange={(selected) => void selectCalendar({ googleid: c.id, selected })} />
              <span className="size-2.5 shrink-0 rounded-full" style={{ background: c.backgroundColor || '#999' }} />
              <Tooltip>
                <Tooltip.Trigger>
                  <span className="min-w-0 truncate">{c.title}</span>
                </Tooltip.Trigger>
                <Tooltip.Content className="z-[70]">{c.title}</Tooltip.Content>
              </Tooltip>
            </label>
          ))
        )}
      </div>
    </div>
  );
}

/** Connecting Google accounts and choosing which calendars and features show in the calendar. */
export function SyncCalendar() {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  const [tab, setTab] = useState<CalendarTab>('google');
  const data = useCalendar();
  return (
    <Dialog open onOpenChange={(open) => !open && setModal()}>
      <Dialog.Content id="sync-calendar-modal" data-testid="sync-calendar-dialog" className="w-[calc(100vw-32px)] max-w-[550px] gap-4">
        <div className="flex items-center gap-2 pr-6">
          <Icon icon={qvBiCalendar} size="medium" />
          <Dialog.Title>{t('calendar.calendarsync')}</Dialog.Title>
        </div>
        <Dialog.Description>{t('calendar.description')}</Dialog.Description>
        <CalendarSelector tab={tab} setTab={setTab} />
        <div className="h-[350px] w-full max-w-[550px] overflow-y-auto">{tab === 'google' ? <GoogleTab {...data} /> : <FeaturesTab {...data} />}</div>
      </Dialog.Content>
    </Dialog>
  );
}

export default SyncCalendar;
