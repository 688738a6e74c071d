import { useTranslation } from 'react-i18next';
import type { CompletedWindow } from '../../../../hooks/use-display';
import { Choice, DisplayRow, type DisplayPartProps } from './shared';

export const COMPLETED_WINDOWS: readonly { value: CompletedWindow; key: string }[] = [
  { value: 'all', key: 'display.all' },
  { value: 'day', key: 'display.yesterday' },
  { value: 'week', key: 'display.lastweek' },
  { value: 'month', key: 'display.lastmonth' },
];

/** How far back completed tasks stay on the board. */
export function CompletedTasks({ filters, onChange }: Omit<DisplayPartProps, 'type'>) {
  const { t } = useTranslation();
  const current = COMPLETED_WINDOWS.find((w) => w.value === filters.completed) ?? COMPLETED_WINDOWS[0];
  return (
    <DisplayRow testId="display-completed" label={t('taskmanagement.completedtasks')} value={t(current.key)} marked={current.value !== 'all'}>
      {COMPLETED_WINDOWS.map((w) => (
        <Choice key={w.value} current={w.value === current.value} onSelect={() => onChange({ ...filters, completed: w.value })}>
          {t(w.key)}
        </Choice>
      ))}
    </DisplayRow>
  );
}
