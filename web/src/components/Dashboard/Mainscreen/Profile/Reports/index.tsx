import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useReportsData } from '../../../../../hooks/reports/use-reports-data';
import type { Report } from '../../../../../js/types';
import { Button, Icon, cn, qvBiCalendar, qvClipboardPlus } from '../../../../../vestrel';
import { CalendarPopover } from '../../../../basics/menus/CalendarDropdown';
import { MarkdownEnhanced } from '../../../../basics/MarkdownEnhanced/MarkdownEnhanced';
import { SpaceAvatar } from '../../../../basics/SpaceAvatar';
import { longDate } from '../../../Modal/Report';
import { Header } from '../Header';

/** The colour of the user's own report's avatar. */
const OWN_COLOR = '#7c5cff';

function DayPicker({ date, setDate }: { date: Date; setDate: (d: Date) => void }) {
  const { i18n } = useTranslation();
  return (
    <CalendarPopover date={date} onPick={setDate}>
      <Button variant="secondary" size="small" data-testid="reports-day">
        <Icon icon={qvBiCalendar} size="small" />
        {date.toLocaleDateString(i18n.language, { weekday: 'short', year: 'numeric', month: 'short', day: 'numeric' })}
      </Button>
    </CalendarPopover>
  );
}

/** The AI's daily reports of one day: the user's own and each space's. */
export default function Reports() {
  const { t, i18n } = useTranslation();
  const [date, setDate] = useState(() => new Date());
  const { dayReports, loading, example } = useReportsData({ date });
  const [shown, setShown] = useState<Report | null>(null);
  const onlySample = dayReports === example;

  useEffect(() => {
    if (!loading) setShown(dayReports[0] ?? null);
  }, [dayReports, loading]);

  return (
    <div data-testid="reports-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvClipboardPlus} title={t('reports.reports_ai', 'Reports AI')} />
      <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-6">
        <div className="flex flex-wrap items-center gap-2">
          <DayPicker date={date} setDate={setDate} />
        </div>
        {dayReports.length && !onlySample ? (
          <div className="flex flex-wrap gap-2" data-testid="reports-list">
            {dayReports.map((r) => (
              <Button
                key={r.id}
                size="small"
                variant={shown?.id === r.id ? 'primary' : 'secondary'}
                data-testid="reports-choice"
                data-active={shown?.id === r.id}
                onClick={() => setShown(r)}
              >
                <SpaceAvatar space={r.space ?? { name: t('reports.my_daily_report', 'My Daily report') }} fallbackColor={r.space ? undefined : OWN_COLOR} />
                <span data-testid="reports-choice-name">{r.space?.name ?? t('reports.my_daily_report', 'My Daily report')}</span>
              </Button>
            ))}
          </div>
        ) : (
          <p data-testid="reports-none" className="text-sm text-secondaryText">
            {t('reports.none_on_day', 'No reports generated on this day')}
          </p>
        )}
        <div data-testid="reports-card" className="flex flex-col gap-3 rounded-lg border border-primaryBorder p-5">
          <h2 className="text-sm font-semibold">{longDate(date, i18n.language)}</h2>
          {shown ? (
            <div data-testid="reports-content">
              <MarkdownEnhanced markdown={shown.content ?? ''} />
            </div>
          ) : (
            <div data-testid="reports-empty" className={cn('flex flex-col items-center gap-3 py-8 text-center')}>
              <img src="/images/collages/Latestupdates.svg" alt="" className="h-32" />
              <p className="max-w-[420px] text-sm text-secondaryText">
                {t('reports.empty', "Looks like you don't have any report yet. You will see a Daily Standup here every day")}
              </p>
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
