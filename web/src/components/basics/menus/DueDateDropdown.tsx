import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { deadlineColor, taskDeadline } from '../../../js/utils';
import { Calendar } from '../Calendar';
import { cn, DropdownMenu, Icon, qvBiCalendarMono, qvCheck, qvChrevronDown, qvChrevronLeft, qvClock } from '../../../vestrel';
import type { MenuItemComponent } from './menu-item';
import { quickDates, RECURRENCE_UNITS, recurrenceVariables, takeAmount, type RecurrenceUnit } from './due-date';

type DateValue = Date | string | null | undefined;


export interface RecurrenceProps {
  recurrentFrequency?: string | null;
  recurrentAmount?: number | null;
  /** Receives the unit and amount, both null when the task stops repeating. */
  onRecurrenceChange?: (frequency: string | null, amount: number | null) => void;
}

export interface DueDateDropdownContentProps extends RecurrenceProps {
  date: DateValue;
  update: (date: Date | null) => void;
  Item: MenuItemComponent;
}

const toDate = (value: DateValue) => (value ? new Date(value) : null);

function QuickSelect({ update, date, onRecurring }: { update: (d: Date | null) => void; date: Date | null; onRecurring: () => void }) {
  const { t, i18n } = useTranslation();
  const q = quickDates();
  const weekday = (d: Date) => d.toLocaleDateString(i18n.language, { weekday: 'short' });
  const rows: [string, Date][] = [
    ['duedate.today', q.today],
    ['duedate.tomorrow', q.tomorrow],
    ['duedate.this_weekend', q.thisWeekend],
    ['duedate.next_week', q.nextWeek],
    ['duedate.next_weekend', q.nextWeekend],
  ];
  return (
    <div className="flex w-[200px] flex-col">
      <span className="px-2 py-1 text-xs font-semibold text-tertiaryText">{t('duedate.quick_select')}</span>
      {rows.map(([key, d]) => (
        <button key={key} type="button" className="flex h-8 items-center rounded-sm px-2 text-sm hover:bg-hover" onClick={() => update(d)}>
          <span>{t(key)}</span>
          <span className="ml-auto text-xs text-tertiaryText">{weekday(d)}</span>
        </button>
      ))}
      <div className="my-1 border-t border-divider" />
      <button
        type="button"
        className="flex h-8 items-center rounded-sm px-2 text-sm hover:bg-hover"
        onClick={() => {
          if (!date) update(new Date());
          onRecurring();
        }}
      >
        {t('duedate.set_recurring')}
      </button>
    </div>
  );
}

function UnitList({ unit, setUnit }: { unit: RecurrenceUnit; setUnit: (u: RecurrenceUnit) => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (e: PointerEvent) => {
      if (!ref.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', outside, true);
    return () => document.removeEventListener('pointerdown', outside, true);
  }, [open]);
  const label = RECURRENCE_UNITS.find((u) => u.value === unit)?.key ?? 'duedate.days';
  return (
    <div ref={ref} className="relative">
      <button type="button" data-testid="recurrence-unit" className="flex h-8 items-center gap-1 rounded-sm border border-primaryBorder px-2 text-sm" onClick={() => setOpen(!open)}>
        {t(label)}
        <Icon icon={qvChrevronDown} size="xsmall" />
      </button>
      {open && (
        <div role="listbox" className="absolute left-0 top-9 z-10 flex w-[120px] flex-col rounded-md border border-primaryBorder bg-primary p-1 shadow-popup">
          {RECURRENCE_UNITS.map((u) => (
            <button
              key={u.value}
              type="button"
              role="option"
              aria-selected={u.value === unit}
              className={cn('h-7 rounded-sm px-2 text-left text-sm hover:bg-hover', u.value === unit && 'font-bold')}
              onClick={() => {
                setUnit(u.value);
                setOpen(false);
              }}
            >
              {t(u.key)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

function RecurrenceView({ recurrentFrequency, recurrentAmount, onRecurrenceChange, close }: RecurrenceProps & { close: () => void }) {
  const { t } = useTranslation();
  const [repeating, setRepeating] = useState(!!recurrentFrequency);
  const [unit, setUnit] = useState<RecurrenceUnit>((recurrentFrequency as RecurrenceUnit) || 'days');
  const [amount, setAmount] = useState(recurrentAmount || 1);
  const option = (on: boolean, key: string, choose: () => void) => (
    <button type="button" role="radio" aria-checked={on} className="flex h-8 items-center gap-2 rounded-sm px-2 text-sm hover:bg-hover" onClick={choose}>
      <span className="w-3.5">{on && <Icon icon={qvCheck} size="small" />}</span>
      {t(key)}
    </button>
  );
  return (
    <div className="flex w-[220px] flex-col gap-1">
      <button type="button" className="flex h-8 items-center gap-1 rounded-sm px-2 text-sm hover:bg-hover" onClick={close}>
        <Icon icon={qvChrevronLeft} size="xsmall" />
        {t('duedate.back')}
      </button>
      {option(!repeating, 'duedate.dont_repeat', () => setRepeating(false))}
      {option(repeating, 'duedate.repeat_every', () => {
        if (!repeating) setUnit('days');
        setRepeating(true);
      })}
      {repeating && (
        <div className="flex items-center gap-2 px-2">
          <input
            data-testid="recurrence-amount"
            inputMode="numeric"
            className="h-8 w-14 rounded-sm border border-primaryBorder bg-primary px-2 text-sm outline-none"
            value={String(amount)}
            onKeyDown={(e) => e.stopPropagation()}
            onChange={(e) => setAmount(takeAmount(e.target.value, amount))}
          />
          <UnitList unit={unit} setUnit={setUnit} />
        </div>
      )}
      <div className="mt-1 px-2 text-xs text-tertiaryText">
        <p>{t('duedate.recurring_will')}</p>
        <ul className="list-disc pl-4">
          <li>{t('duedate.duplicate_indefinitely')}</li>
          <li>{t('duedate.create_new_when_completed')}</li>
        </ul>
      </div>
      <div className="mt-1 flex justify-end gap-2 px-2">
        <button type="button" className="h-7 rounded-sm px-2 text-sm hover:bg-hover" onClick={close}>
          {t('general.cancel')}
        </button>
        <button
          type="button"
          className="h-7 rounded-sm bg-blue px-3 text-sm text-white"
          onClick={() => {
            const v = recurrenceVariables(repeating, unit, amount);
            onRecurrenceChange?.(v.recurrentFrequency, v.recurrentAmount);
            close();
          }}
        >
          {t('duedate.save')}
        </button>
      </div>
    </div>
  );
}

/** The due-date picker's body: quick dates or the recurrence view, beside the month calendar. */
export function DueDateDropdownContent({ date, update, recurrentFrequency, recurrentAmount, onRecurrenceChange, Item }: DueDateDropdownContentProps) {
  const [view, setView] = useState<'quick' | 'recurrence'>('quick');
  const chosen = toDate(date);
  return (
    // Choosing inside never closes the menu.
    <Item version="basic" className="items-start gap-2 p-1" onSelect={(e) => e.preventDefault()}>
      <div className="flex gap-2" data-testid="due-date-body" onKeyDown={(e) => e.stopPropagation()}>
        {view === 'quick' ? (
          <QuickSelect update={update} date={chosen} onRecurring={() => setView('recurrence')} />
        ) : (
          <RecurrenceView
            recurrentFrequency={recurrentFrequency}
            recurrentAmount={recurrentAmount}
            onRecurrenceChange={onRecurrenceChange}
            close={() => setView('quick')}
          />
        )}
        <Calendar
          date={chosen}
          enableClearButton
          setDate={(d) => {
            if (d) {
              update(d);
              return;
            }
            update(null);
            onRecurrenceChange?.(null, null);
          }}
        />
      </div>
    </Item>
  );
}

export interface DueDateDropdownProps extends RecurrenceProps {
  date: DateValue;
  update: (date: Date | null) => void;
  variant?: 'taskview' | 'taskboard' | 'tasklist';
  disabled?: boolean;
}

function DueLabel({ date }: { date: Date }) {
  return <span className={deadlineColor(date)}>{taskDeadline(date)}</span>;
}

/** A task's due date and recurrence. */
export function DueDateDropdown({ date, update, variant = 'taskview', disabled, recurrentFrequency, recurrentAmount, onRecurrenceChange }: DueDateDropdownProps) {
  const { t, i18n } = useTranslation();
  const chosen = toDate(date);
  let trigger: ReactNode;
  if (variant === 'taskboard') {
    trigger = (
      <>
        <Icon icon={qvBiCalendarMono} size="small" />
        {chosen && <DueLabel date={chosen} />}
      </>
    );
  } else if (variant === 'tasklist') {
    trigger = (
      <>
        <Icon icon={qvClock} size="small" />
        {chosen && <DueLabel date={chosen} />}
      </>
    );
  } else {
    const repeat = recurrentFrequency
      ? recurrentFrequency === 'days'
        ? t('duedate.every_n_days', { count: recurrentAmount || 1 })
        : t(`duedate.repeats_${recurrentFrequency.toLowerCase()}`, `${t('duedate.repeats')} ${recurrentFrequency}`)
      : null;
    trigger = (
      <>
        <Icon icon={qvClock} size="small" />
        <span className="flex flex-col items-start">
          <span className={cn(!chosen && 'text-tertiaryText')}>
            {chosen ? chosen.toLocaleDateString(i18n.language, { year: 'numeric', month: 'short', day: 'numeric' }) : t('taskmanagement.nodate')}
          </span>
          {repeat && <span data-testid="due-date-repeat" className="text-xs text-tertiaryText">{repeat}</span>}
        </span>
      </>
    );
  }
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger disabled={disabled}>
        <button type="button" data-testid="due-date-trigger" className="flex items-center gap-2 text-sm" disabled={disabled}>
          {trigger}
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="w-auto">
        <DueDateDropdownContent
          date={date}
          update={update}
          recurrentFrequency={recurrentFrequency}
          recurrentAmount={recurrentAmount}
          onRecurrenceChange={onRecurrenceChange}
          Item={DropdownMenu.Item as MenuItemComponent}
        />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
