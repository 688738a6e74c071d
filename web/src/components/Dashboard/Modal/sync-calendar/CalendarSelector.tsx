import { useTranslation } from 'react-i18next';
import { cn, Icon, qvMuGoogleCalendar, qvMuLogo } from '../../../../vestrel';

export type CalendarTab = 'google' | 'features';

const TABS = [
  { value: 'google', key: 'calendar.googleTabTitle', icon: qvMuGoogleCalendar },
  { value: 'features', key: 'calendar.featuresTabTitle', icon: qvMuLogo },
] as const;

/** The two halves of the synchronisation dialog, with a highlight that slides under the active one. */
export function CalendarSelector({ tab, setTab }: { tab: CalendarTab; setTab: (tab: CalendarTab) => void }) {
  const { t } = useTranslation();
  return (
    <div role="tablist" className="relative grid w-full grid-cols-2 rounded-lg bg-secondary p-1">
      <span
        aria-hidden
        className="absolute inset-y-1 left-1 w-[calc(50%-4px)] rounded-md bg-primary shadow-sm transition-transform duration-200"
        style={{ transform: tab === 'features' ? 'translateX(100%)' : undefined }}
      />
      {TABS.map((o) => (
        <button
          key={o.value}
          type="button"
          role="tab"
          aria-selected={tab === o.value}
          data-testid={`calendar-tab-${o.value}`}
          className={cn('relative z-10 flex h-8 items-center justify-center gap-2 text-sm', tab === o.value ? 'font-semibold text-primaryText' : 'text-secondaryText')}
          onClick={() => setTab(o.value)}
        >
          <Icon icon={o.icon} size="small" />
          {t(o.key)}
        </button>
      ))}
    </div>
  );
}

export default CalendarSelector;
