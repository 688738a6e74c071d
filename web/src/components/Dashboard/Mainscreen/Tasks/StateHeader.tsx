import type { DraggableProvidedDragHandleProps } from '@hello-pangea/dnd';
import { useTranslation } from 'react-i18next';
import type { FilterType } from '../../../../hooks/use-display';
import type { StateProject } from '../../../../js/types';
import { cn, Icon, qvChrevronDown, qvChrevronRight, qvEllipsis, qvPlus } from '../../../../vestrel';
import { stateIcon, StateIconMenu } from '../../../basics/menus/StateIconMenu';
import { StateMenu } from '../../../basics/menus/StateMenu';

const DUE_VALUES = new Set(['today', 'overdue', 'next7days', 'later', 'unassigned']);

/** A column's name: the due-date buckets by their translation (overdue spans two months on the all-spaces board). */
export function useColumnName(column: Pick<StateProject, 'value'>, group: string, allSpaces: boolean): string {
  const { t } = useTranslation();
  const value = column.value ?? '';
  if (group !== 'duedate' || !DUE_VALUES.has(value)) return value;
  if (value === 'overdue' && allSpaces) return `${t('taskmanagement.overdue')} (${t('taskmanagement.last2months')})`;
  return t(`taskmanagement.${value}`);
}

export interface StateHeaderProps {
  column: StateProject;
  filters: Pick<FilterType, 'grid' | 'group'>;
  count: number;
  allSpaces: boolean;
  folded?: boolean;
  onFold?: () => void;
  onQuickTask: () => void;
  dragHandle?: DraggableProvidedDragHandleProps | null;
}

/** A column's header: icon, name, count, the List view's captions, "+" and the column menu. */
export function StateHeader({ column, filters, count, allSpaces, folded, onFold, onQuickTask, dragHandle }: StateHeaderProps) {
  const { t } = useTranslation();
  const group = filters.group ?? 'section';
  const byState = group === 'section';
  const name = useColumnName(column, group, allSpaces);
  const menuButton = (
    <button
      type="button"
      data-testid="column-menu-button"
      aria-label={t('taskmanagement.moreoptions')}
      disabled={!byState}
      className="flex size-6 items-center justify-center rounded-sm text-secondaryText hover:bg-hover disabled:opacity-40"
    >
      <Icon icon={qvEllipsis} size="small" />
    </button>
  );

  return (
    <StateMenu
      kind="context"
      state={column}
      filters={filters}
      trigger={
        <div data-testid="column-header" className="flex h-10 shrink-0 items-center gap-2 px-2" {...(dragHandle ?? {})}>
          {!filters.grid && (
            <button type="button" data-testid="column-fold" aria-expanded={!folded} className="flex size-5 items-center justify-center" onClick={onFold}>
              <Icon icon={folded ? qvChrevronRight : qvChrevronDown} size="xsmall" />
            </button>
          )}
          {byState && (filters.grid ? <StateIconMenu state={column} group={group} /> : stateIcon(column.icon))}
          <span id={`text-dashboard-${column.id}`} data-testid="column-name" title={name} className="min-w-0 truncate text-sm font-semibold">
            {name}
          </span>
          <span data-testid="column-count" className="text-xs text-tertiaryText">
            {count}
          </span>
          <span className="flex-1" />
          {!filters.grid && !folded && (
            // Each label keeps to its column's width (a long translation ends in an ellipsis, whole in its tooltip).
            <span data-testid="column-labels" className="flex shrink-0 items-center gap-2 text-xs text-tertiaryText">
              {allSpaces && <span title={t('general.space')} className="hidden w-[120px] shrink-0 truncate @[350px]:block">{t('general.space')}</span>}
              <span title={t('taskmanagement.assignees')} className="hidden w-[80px] shrink-0 truncate text-right @[450px]:block">{t('taskmanagement.assignees')}</span>
              <span data-testid="column-label-priority" title={t('taskmanagement.priority')} className="hidden w-[64px] shrink-0 truncate text-center @[500px]:block">{t('taskmanagement.priority')}</span>
              <span data-testid="column-label-duedate" title={t('taskmanagement.duedate')} className="hidden w-[90px] shrink-0 truncate @[600px]:block">{t('taskmanagement.duedate')}</span>
              <span className="w-[52px] shrink-0" />
            </span>
          )}
          {byState && filters.grid && (
            <button
              type="button"
              data-testid="column-quick-task"
              aria-label={t('general.createquicktask')}
              className="flex size-6 items-center justify-center rounded-sm text-secondaryText hover:bg-hover"
              onClick={onQuickTask}
            >
              <Icon icon={qvPlus} size="small" />
            </button>
          )}
          {byState ? <StateMenu kind="dropdown" state={column} filters={filters} trigger={menuButton} /> : menuButton}
        </div>
      }
    />
  );
}

/** A collapsed column (Board view): its menu, its name written vertically, its count. */
export function CollapsedState({ column, filters, count, allSpaces }: { column: StateProject; filters: Pick<FilterType, 'grid' | 'group'>; count: number; allSpaces: boolean }) {
  const { t } = useTranslation();
  const name = useColumnName(column, filters.group ?? 'section', allSpaces);
  return (
    <div data-testid="column-collapsed" className="flex h-full w-[42px] flex-col items-center gap-2 rounded-lg bg-secondary py-2">
      <StateMenu
        kind="dropdown"
        state={column}
        filters={filters}
        trigger={
          <button type="button" aria-label={t('taskmanagement.moreoptions')} className="flex size-6 items-center justify-center rounded-sm hover:bg-hover">
            <Icon icon={qvEllipsis} size="small" />
          </button>
        }
      />
      <span className={cn('text-sm font-semibold [writing-mode:vertical-rl]')} data-testid="column-name">
        {name}
      </span>
      <span className="text-xs text-tertiaryText">{count}</span>
    </div>
  );
}
