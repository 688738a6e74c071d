import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { deadlineColor, taskDeadline } from '../../../js/utils';
import { cn, Icon, Popover, qvClock } from '../../../vestrel';
import { Calendar } from '../Calendar';

export interface CalendarDropdownProps {
  date?: Date | string | null;
  update: (date: Date) => void;
  variant?: 'taskview' | 'taskboard' | 'tasklist' | 'event';
  disabled?: boolean;
  /** A finished task's deadline shows green. */
  isCompleted?: boolean;
}

/** A trigger that opens the month calendar; picking a day hands it over and closes the calendar. */
export function CalendarPopover({ date, onPick, children }: { date: Date; onPick: (date: Date) => void; children: ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <Popover.Trigger>{children}</Popover.Trigger>
      <Popover.Content align="start" sideOffset={6} className="z-[60]">
        <Calendar
          date={date}
          setDate={(d) => {
            if (!d) return;
            onPick(d);
            setOpen(false);
          }}
        />
      </Popover.Content>
    </Popover>
  );
}

/** A date chosen on the month calendar. */
export function CalendarDropdown({ date, update, variant = 'taskview', disabled, isCompleted }: CalendarDropdownProps) {
  const { i18n } = useTranslation();
  const chosen = date ? new Date(date) : null;
  const deadline = (variant === 'taskboard' || variant === 'tasklist') && chosen;
  return (
    <CalendarPopover date={chosen ?? new Date()} onPick={update}>
      <button type="button" data-testid="calendar-dropdown" disabled={disabled} className={cn('flex items-center gap-2 text-sm', disabled && 'opacity-60')}>
        {variant !== 'event' && <Icon icon={qvClock} size="small" />}
        {deadline ? (
          <span className={isCompleted ? 'text-green' : deadlineColor(chosen)}>{taskDeadline(chosen)}</span>
        ) : (
          <span>{(chosen ?? new Date()).toLocaleDateString(i18n.language, { year: 'numeric', month: 'short', day: 'numeric' })}</span>
        )}
      </button>
    </CalendarPopover>
  );
}

export default CalendarDropdown;
