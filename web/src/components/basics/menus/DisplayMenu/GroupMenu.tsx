import { useTranslation } from 'react-i18next';
import type { GroupType } from '../../../../hooks/use-display';
import { Choice, DisplayRow, type DisplayPartProps } from './shared';

export const GROUPS: readonly { group: GroupType; key: string }[] = [
  { group: 'section', key: 'display.section' },
  { group: 'assignee', key: 'display.assignee' },
  { group: 'duedate', key: 'display.duedate' },
];

/** Section, Assignee or Due Date columns. */
export function GroupMenu({ filters, onChange }: Omit<DisplayPartProps, 'type'>) {
  const { t } = useTranslation();
  const current = GROUPS.find((g) => g.group === filters.group) ?? GROUPS[0];
  return (
    <DisplayRow testId="display-group" label={t('display.groupby')} value={t(current.key)}>
      {GROUPS.map((g) => (
        <Choice key={g.group} current={g.group === current.group} onSelect={() => onChange({ ...filters, group: g.group })}>
          {t(g.key)}
        </Choice>
      ))}
    </DisplayRow>
  );
}
