import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { Length, Task } from '../../../js/types';
import { convertTime, formatEstimate } from '../../../utils/helpers/convert-time';
import { cn, DropdownMenu, Icon, qvClock } from '../../../vestrel';
import { DEFAULT_SUGGESTIONS } from './estimate/constants';
import { MenuSearchInput } from './MenuSearchInput';

export interface EstimateDropdownProps {
  task: Pick<Task, 'id' | 'length'>;
  edit: (change: { id: string; length: Length }) => void;
}

const NUMBER_ONLY = /^\d+(?:[.,]\d+)?$/;

/**
 * What the menu offers for the typed text: the default suggestions for nothing, hours, days and weeks of
 * a bare number, else the text itself.
 */
export function estimateChoices(text: string): { label: 'default' | 'number' | null; entries: string[] } {
  const typed = text.trim();
  if (!typed) return { label: 'default', entries: [...DEFAULT_SUGGESTIONS] };
  if (NUMBER_ONLY.test(typed)) {
    const n = typed.replace(',', '.');
    return { label: 'number', entries: [`${n}h`, `${n}d`, `${n}w`] };
  }
  return { label: null, entries: [typed] };
}

/** A task's estimate: its text, and a menu where an estimate is typed in any supported language. */
export function EstimateDropdown({ task, edit }: EstimateDropdownProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const shown = formatEstimate(task.length);
  const { label, entries } = estimateChoices(text);

  const choose = (entry: string) => {
    edit({ id: task.id, length: convertTime(entry) });
    setText('');
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter' && text.trim()) {
      e.preventDefault();
      choose(text);
      setOpen(false);
    }
  };

  return (
    <DropdownMenu open={open} onOpenChange={setOpen}>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="estimate-trigger" className={cn('flex items-center gap-2 text-sm', !shown && 'text-tertiaryText')}>
          <Icon icon={qvClock} size="small" />
          <span>{shown || t('taskmanagement.noestimation')}</span>
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="w-[260px]">
        <MenuSearchInput
          data-testid="estimate-input"
          className="mb-1"
          placeholder={t('taskmanagement.typeestimated')}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={onKeyDown}
        />
        {label && (
          <div className="px-2.5 py-1 text-xs text-tertiaryText">
            {label === 'default' ? t('taskmanagement.suggestions') : t('taskmanagement.suggestions_for', { text: text.trim() })}
          </div>
        )}
        {entries.map((entry) => (
          <DropdownMenu.Item key={entry} data-testid="estimate-choice" onClick={() => choose(entry)}>
            <span>{formatEstimate(convertTime(entry)) || t('taskmanagement.noestimation')}</span>
            {label && <span className="ml-auto text-xs text-tertiaryText">{entry}</span>}
          </DropdownMenu.Item>
        ))}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
