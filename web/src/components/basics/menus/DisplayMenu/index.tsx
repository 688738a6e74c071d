import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import type { DisplayType, FilterType } from '../../../../hooks/use-display';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useTagData } from '../../../../hooks/tags/use-tag-data';
import { Button, DropdownMenu, Icon, qvClose, qvDisplay, qvFilter } from '../../../../vestrel';
import { CompletedTasks } from './CompletedTasks';
import { FilterMenu } from './FilterMenu';
import { GroupMenu } from './GroupMenu';
import { DirectionButton, OrderMenu } from './OrderMenu';
import { ResetFilters } from './ResetFilters';
import { ViewToggle } from './ViewToggle';

export interface DisplayMenuProps {
  type: DisplayType;
  filters: FilterType;
  defaultFilters: FilterType;
  handleFilter: (filters: FilterType) => void;
  /** The button that opens the menu; a "Display" button by default. */
  trigger?: ReactNode;
}

const CATEGORY: Record<DisplayType, string> = { task: 'tasks', file: 'files', folder: 'files', doc: 'docs' };

const capitalise = (value: string) => value.charAt(0).toUpperCase() + value.slice(1);

/** Two display settings are the same when every value is. */
export const sameFilters = (a: FilterType, b: FilterType) =>
  (Object.keys({ ...a, ...b }) as (keyof FilterType)[]).every((key) => a[key] === b[key]);

function Chip({ children, onRemove, testId }: { children: ReactNode; onRemove: () => void; testId: string }) {
  const { t } = useTranslation();
  return (
    <span data-testid={testId} className="flex h-7 shrink-0 items-center gap-1 rounded-md border border-primaryBorder bg-primary px-2 text-xs">
      {children}
      <button type="button" aria-label={t('display.remove')} className="flex size-4 items-center justify-center rounded-sm hover:bg-hover" onClick={onRemove}>
        <Icon icon={qvClose} size="xsmall" />
      </button>
    </span>
  );
}

/**
 * The name of a filter: the list's, else the tag's, else the member's first name, else the space's, else
 * the value itself with a capital. Mounted only while a filter is set, so nothing is read otherwise.
 */
function FilterName({ value, type }: { value: string; type: DisplayType }) {
  const { project, category } = useParams();
  const withTags = type === 'task' || !category;
  const { allTags } = useTagData({ projectId: project, skip: !withTags || !project });
  const { spaces } = useSpaceData();
  const tag = allTags.find((x) => x?.id === value);
  const member = spaces?.flatMap((s) => s.users ?? []).find((u) => u?.id === value);
  const space = spaces?.find((s) => s.id === value);
  return <>{tag?.name || member?.firstname || space?.name || capitalise(value)}</>;
}

function Chips({ type, filters, onChange }: { type: DisplayType; filters: FilterType; onChange: (filters: FilterType) => void }) {
  const { t } = useTranslation();
  const completed = type === 'task' && filters.completed && filters.completed !== 'all' ? filters.completed : null;
  const order = filters.order && filters.order !== 'default' ? filters.order : null;
  const filter = filters.filter && filters.filter !== 'all' ? filters.filter : null;
  return (
    <>
      {completed && (
        <Chip testId="display-chip-completed" onRemove={() => onChange({ ...filters, completed: 'all' })}>
          {t(`display.completed_${completed}`)}
        </Chip>
      )}
      {order && (
        <Chip testId="display-chip-order" onRemove={() => onChange({ ...filters, order: 'default' })}>
          <DirectionButton filters={filters} onChange={onChange} />
          {t(`display.by_${order}`)}
        </Chip>
      )}
      {filter && (
        <Chip testId="display-chip-filter" onRemove={() => onChange({ ...filters, filter: 'all' })}>
          <Icon icon={qvFilter} size="xsmall" />
          <span className="max-w-[140px] truncate">
            <FilterName value={filter} type={type} />
          </span>
        </Chip>
      )}
    </>
  );
}

/**
 * How a list page shows its items: view, filter, grouping, order and direction, the window for completed
 * tasks, and a reset; the active settings show as removable chips beside the button. It reads the display
 * filters and hands changed copies to `handleFilter`.
 */
export function DisplayMenu({ type, filters, defaultFilters, handleFilter, trigger }: DisplayMenuProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { project, category } = useParams();
  const [open, setOpen] = useState(false);
  const own = CATEGORY[type];

  if (category !== 'tasks' && category !== 'files' && category !== 'docs') {
    return (
      <Button variant="ghost" size="small" onClick={() => navigate(`/${project ?? 'overview'}/${own}`)}>
        {t('general.viewall', { name: t(`categories.${own}`) })}
      </Button>
    );
  }

  const change = (next: FilterType) => {
    setOpen(false);
    handleFilter(next);
  };
  const allSpaces = !project;
  const tasks = type === 'task';
  const changed = !sameFilters(filters, defaultFilters);

  return (
    <div className="flex min-w-0 items-center gap-1.5" data-testid="display-menu">
      <Chips type={type} filters={filters} onChange={handleFilter} />
      <DropdownMenu open={open} onOpenChange={setOpen}>
        <DropdownMenu.Trigger>
          {trigger ?? (
            <Button variant="ghost" size="small" data-testid="display-button" className="relative">
              <Icon icon={qvDisplay} size="small" />
              {t('general.display')}
              {changed && <span data-testid="display-changed" className="absolute top-1 right-1 size-1.5 rounded-full bg-blue" />}
            </Button>
          )}
        </DropdownMenu.Trigger>
        <DropdownMenu.Content position="bottom" align="end" className="w-[340px] max-h-[520px]" data-testid="display-panel">
          {!(tasks && allSpaces) && type !== 'doc' && <ViewToggle filters={filters} onChange={change} />}
          <FilterMenu type={type} filters={filters} onChange={change} />
          {tasks && !allSpaces && <GroupMenu filters={filters} onChange={change} />}
          <OrderMenu type={type} filters={filters} onChange={change} />
          {tasks && !allSpaces && <CompletedTasks filters={filters} onChange={change} />}
          <DropdownMenu.Separator />
          <ResetFilters defaultFilters={defaultFilters} onChange={change} />
        </DropdownMenu.Content>
      </DropdownMenu>
    </div>
  );
}

export default DisplayMenu;
