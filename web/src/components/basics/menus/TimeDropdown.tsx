import { useTranslation } from 'react-i18next';
import { cn, Icon, Popover, qvClock } from '../../../vestrel';
import { durationText, spanMinutes, withEnd, withStart } from '../../../utils/helpers/date-utils';

export interface TimeDropdownProps {
  /** [start, end] as "HH:MM"; an end before the start is on the next day. */
  time: readonly [string, string];
  update: (time: [string, string]) => void;
  disabled?: boolean;
}

/** A time of day in steps of five minutes. */
function TimeField({ label, testId, value, onChange }: { label: string; testId: string; value: string; onChange: (value: string) => void }) {
  return (
    <label className="flex flex-col gap-1 text-xs text-secondaryText">
      {label}
      <input
        type="time"
        step={300}
        data-testid={testId}
        className="h-8 w-full rounded-md border border-primaryBorder bg-primary px-2 text-sm text-primaryText outline-none focus:border-blue"
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
    </label>
  );
}

/** An event's start and end times, with its length. */
export function TimeDropdown({ time, update, disabled }: TimeDropdownProps) {
  const { t } = useTranslation();
  const [start, end] = time;
  const shown: [string, string] = [start || '09:00', end || '10:00'];
  return (
    <Popover>
      <Popover.Trigger disabled={disabled}>
        <button type="button" data-testid="event-time" disabled={disabled} className={cn('flex items-center gap-2 text-sm', disabled && 'opacity-60')}>
          <Icon icon={qvClock} size="small" />
          {start && end ? `${start} - ${end}` : t('events.selecttime')}
        </button>
      </Popover.Trigger>
      <Popover.Content align="start" sideOffset={6} className="z-[60] flex w-[220px] flex-col gap-2 p-3">
        <TimeField label={t('events.start')} testId="event-time-start" value={shown[0]} onChange={(v) => update(withStart(shown, v))} />
        <TimeField
          label={t('events.end')}
          testId="event-time-end"
          value={shown[1]}
          onChange={(v) => {
            const next = withEnd(shown, v);
            if (next) update(next);
          }}
        />
        <div className="flex items-center justify-between border-t border-divider pt-2 text-xs">
          <span className="text-secondaryText">{t('events.duration')}</span>
          <span data-testid="event-duration" className="font-semibold text-primaryText">
            {durationText(spanMinutes(shown[0], shown[1]))}
          </span>
        </div>
      </Popover.Content>
    </Popover>
  );
}

export default TimeDropdown;
