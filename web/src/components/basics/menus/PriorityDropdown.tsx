import { useTranslation } from 'react-i18next';
import type { Task } from '../../../js/types';
import { cn, DropdownMenu, Icon, qvFlag } from '../../../vestrel';
import { PRIORITIES, priorityOf } from './priority';

export interface PriorityDropdownProps {
  task: Pick<Task, 'id' | 'priority'>;
  edit: (change: { id: string; priority: number | null }) => void;
  /** The flag alone, as rows and cards show it. */
  compact?: boolean;
}

/** A task's priority: the flag in its colour with its name, and the menu of the four and "none". */
export function PriorityDropdown({ task, edit, compact = false }: PriorityDropdownProps) {
  const { t } = useTranslation();
  const current = priorityOf(task.priority);
  const none = task.priority === null || task.priority === undefined;
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button
          type="button"
          data-testid="priority-trigger"
          aria-label={compact ? (current ? t(current.key) : t('taskmanagement.nopriority')) : undefined}
          className={cn('flex items-center gap-2 text-sm', !current && 'text-tertiaryText')}
        >
          <Icon icon={qvFlag} size="small" color={current?.color ?? 'tertiaryText'} />
          {!compact && <span>{current ? t(current.key) : t('taskmanagement.nopriority')}</span>}
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content>
        {PRIORITIES.map((p) => (
          <DropdownMenu.Item key={p.value} className={cn(p.value === task.priority && 'font-bold')} onClick={() => edit({ id: task.id, priority: p.value })}>
            <Icon icon={qvFlag} size="small" color={p.color} />
            <span>{t(p.key)}</span>
          </DropdownMenu.Item>
        ))}
        <DropdownMenu.Item className={cn('text-charcoal', none && 'font-bold')} onClick={() => edit({ id: task.id, priority: null })}>
          <Icon icon={qvFlag} size="small" color="tertiaryText" />
          <span>{t('taskmanagement.nopriority')}</span>
        </DropdownMenu.Item>
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
