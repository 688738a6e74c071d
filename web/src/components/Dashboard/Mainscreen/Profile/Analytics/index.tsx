import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams } from '../../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../../hooks/spaces/use-space-data';
import { useStats } from '../../../../../hooks/use-stats';
import type { Project } from '../../../../../js/types';
import { Button, DropdownMenu, Icon, cn, qvChartPie, qvChrevronDown } from '../../../../../vestrel';
import { CalendarPopover } from '../../../../basics/menus/CalendarDropdown';
import { ListProjects } from '../../../../basics/menus/TaskMenu/ListProjects';
import { SpaceAvatar } from '../../../../basics/SpaceAvatar';
import { Header } from '../Header';
import { BarChartCard } from './BarChartCard';
import { PERIOD_PILLS, initialPeriod, periodStart, type Period } from './periods';

const pill = (active: boolean) =>
  cn('rounded-full border px-3 py-1 text-xs font-medium', active ? 'border-blue bg-blue text-white' : 'border-primaryBorder hover:bg-secondary-hover');

function DatePill({ label, date, active, onPick, testId }: { label: string; date: Date; active: boolean; onPick: (d: Date) => void; testId: string }) {
  const { i18n } = useTranslation();
  return (
    <CalendarPopover date={date} onPick={onPick}>
      <button type="button" data-testid={testId} className={cn(pill(active), 'flex flex-col items-start leading-tight')}>
        <span>{label}</span>
        <span className="text-[10px] opacity-80">{date.toLocaleDateString(i18n.language, { year: 'numeric', month: 'short', day: 'numeric' })}</span>
      </button>
    </CalendarPopover>
  );
}

function SpaceChoice({ space, onChoose, index }: { space: Project | null; onChoose: (s: Project | null) => void; index: number }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <Button variant="secondary" size="small" data-testid="analytics-space" data-index={index} data-space={space?.id ?? ''}>
          {space ? (
            <>
              <SpaceAvatar space={space} />
              <span className="max-w-[140px] truncate">{space.name}</span>
            </>
          ) : (
            t('analytics.select_space', 'Select a Space')
          )}
          <Icon icon={qvChrevronDown} size="xsmall" />
        </Button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content align="start">
        <ListProjects Item={DropdownMenu.Item} enableClearButton projectId={null} onClick={onChoose} />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

function CountCard({ label, value, testId }: { label: string; value: number; testId: string }) {
  return (
    <div data-testid={testId} className="flex flex-col gap-1 rounded-lg border border-primaryBorder p-4">
      <span className="text-xs text-secondaryText">{label}</span>
      <span data-testid={`${testId}-value`} className="text-2xl font-semibold">
        {value}
      </span>
    </div>
  );
}

/** Task counts and charts of up to three spaces over a period. */
export default function Analytics() {
  const { t } = useTranslation();
  const { project } = useParams();
  const { spaces } = useSpaceData();
  const [range, setRange] = useState(() => initialPeriod());
  const [chosen, setChosen] = useState<(string | null)[]>(() => [project ?? null, null, null]);
  const stats = useStats({ projects: chosen, startdate: range.start, enddate: range.end });
  const spaceOf = (id: string | null) => (id ? (spaces?.find((s) => s.id === id) ?? null) : null);
  const choose = (i: number, s: Project | null) => setChosen((c) => c.map((id, j) => (j === i ? (s?.id ?? null) : id)));
  const any = chosen.some(Boolean);
  const setPeriod = (period: Exclude<Period, 'custom'>) => setRange({ period, start: periodStart(period), end: new Date() });

  return (
    <div data-testid="analytics-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvChartPie} title={t('profile.analytics', 'Analytics')} />
      <div className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto p-6">
        <div className="flex flex-wrap items-center gap-2" data-testid="analytics-periods">
          {PERIOD_PILLS.map(({ period, key, text }) => (
            <button key={period} type="button" data-testid={`analytics-period-${period}`} data-active={range.period === period} className={pill(range.period === period)} onClick={() => setPeriod(period)}>
              {t(key, text)}
            </button>
          ))}
          <DatePill
            testId="analytics-start"
            label={t('time.startdate', 'Start Date')}
            date={range.start}
            active={range.period === 'custom'}
            onPick={(d) => setRange({ period: 'custom', start: d, end: new Date() })}
          />
          <DatePill
            testId="analytics-end"
            label={t('time.enddate', 'End Date')}
            date={range.end}
            active={range.period === 'custom'}
            onPick={(d) => setRange((r) => ({ period: 'custom', start: r.start, end: d }))}
          />
        </div>
        <div className="flex flex-wrap items-center gap-2">
          {chosen.map((id, i) => (
            <SpaceChoice key={i} index={i} space={spaceOf(id)} onChoose={(s) => choose(i, s)} />
          ))}
        </div>
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
          <CountCard testId="analytics-backlog" label={t('profile.statsproject.tasksbacklog', 'Tasks Backlog')} value={stats.backlog} />
          <CountCard testId="analytics-completed" label={t('profile.statsproject.taskscompleted', 'Tasks Completed')} value={stats.completed} />
          <CountCard testId="analytics-overdue" label={t('profile.statsproject.tasksoverdue', 'Tasks Overdue')} value={stats.overdue} />
          <CountCard testId="analytics-total" label={t('profile.statsproject.totaltasks', 'Total Tasks')} value={stats.total} />
        </div>
        {any && (stats.byState || stats.byUser) && (
          <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
            {stats.byState && <BarChartCard testId="analytics-chart-state" title={t('analytics.by_state', 'Assigned Tasks by State')} data={stats.byState} />}
            {stats.byUser && <BarChartCard testId="analytics-chart-user" title={t('analytics.by_user', 'Assigned Tasks by User')} data={stats.byUser} />}
          </div>
        )}
      </div>
    </div>
  );
}
