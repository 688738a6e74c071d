import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { DropdownMenu, Icon, qvBiCalendar, qvRefresh, qvTask } from '../../../../vestrel';

/** The calendar's own menu: synchronisation, and a new event or task on the date. */
export function CalendarMenu({ date, children }: { menu?: 'dropdown'; date: Date; children: ReactNode }) {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>{children}</DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align="end">
        <DropdownMenu.Item data-testid="calendar-menu-sync" onClick={() => setModal('syncCalendar')}>
          <Icon icon={qvRefresh} size="small" />
          {t('general.sync_calendar')}
        </DropdownMenu.Item>
        <DropdownMenu.Item data-testid="calendar-menu-event" onClick={() => setModal('event', { date })}>
          <Icon icon={qvBiCalendar} size="small" />
          {t('general.createevent')}
        </DropdownMenu.Item>
        <DropdownMenu.Item data-testid="calendar-menu-task" onClick={() => setModal('task', { deadline: date })}>
          <Icon icon={qvTask} size="small" />
          {t('general.createtask')}
        </DropdownMenu.Item>
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

export default CalendarMenu;
