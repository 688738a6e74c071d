import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { StateProject } from '../../../../js/types';
import { sharedStates, useSpaceStates, type StateChoice } from '../../../../hooks/tasks/use-space-states';
import { useTasksBulkActions } from '../../../../hooks/tasks/use-tasks-bulk-actions';
import { DropdownMenu, Icon, qvClose, qvFlag, qvList, qvPlus, qvTag } from '../../../../vestrel';
import { DueDateDropdownContent } from '../../../basics/menus/DueDateDropdown';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { PRIORITIES } from '../../../basics/menus/priority';
import { stateIcon } from '../../../basics/menus/StateIconMenu';
import { useTaskBoardStore } from '../../../stores/task-board-state';

function BarMenu({ label, children }: { label: string; children: ReactNode }) {
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" className="h-8 rounded-md px-2.5 text-sm font-medium text-white hover:bg-white/10">
          {label}
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="top" className="max-h-[320px]">
        {children}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** Reads the states of each space in turn (one query per space, from the cache when there), then draws. */
function WithSpaceStates({ spaces, found = {}, children }: { spaces: string[]; found?: Record<string, StateProject[]>; children: (statesOf: Record<string, StateProject[]>) => ReactNode }) {
  const states = useSpaceStates(spaces[0]);
  if (!spaces.length) return <>{children(found)}</>;
  if (!states) return null;
  return <WithSpaceStates spaces={spaces.slice(1)} found={{ ...found, [spaces[0]]: states }}>{children}</WithSpaceStates>;
}

function StateItems({ choices, choose }: { choices: StateChoice[]; choose: (choice: StateChoice) => void }) {
  const { t } = useTranslation();
  if (!choices.length) return <DropdownMenu.Item disabled>{t('bulk_actions.no_shared_states', 'No state in common')}</DropdownMenu.Item>;
  return (
    <>
      {choices.map((choice) => (
        <DropdownMenu.Item key={choice.state.id} onClick={() => choose(choice)}>
          {stateIcon(choice.state.icon)}
          <span>{choice.state.value}</span>
        </DropdownMenu.Item>
      ))}
    </>
  );
}

/** The floating bar that changes every selected task at once (List view). */
export function TasksBulkActions({ projectId }: { projectId?: string | null }) {
  const { t } = useTranslation();
  const selectedById = useTaskBoardStore((s) => s.selectedTaskById);
  const states = useTaskBoardStore((s) => s.sectionStates);
  const clear = useTaskBoardStore((s) => s.clearTaskSelection);
  const selected = Object.values(selectedById);
  const bulk = useTasksBulkActions({ selected, clear, projectId });
  if (!selected.length) return null;
  // A task takes a state of its own space: on the all-spaces board, those its spaces share.
  const spaces = [...new Set(selected.map((task) => task.project?.id).filter((id): id is string => !!id))];
  const choose = (choice: StateChoice) => void bulk.handleSetState(choice.state, choice.bySpace);

  return (
    <div
      data-testid="bulk-actions"
      className="fixed bottom-[100px] left-1/2 z-toolbar flex -translate-x-1/2 animate-[message-send_0.2s_ease-out] items-center gap-1 rounded-xl bg-dark/90 px-3 py-1.5 text-white shadow-popup backdrop-blur"
    >
      <span data-testid="bulk-count" className="px-2 text-sm font-semibold">
        {selected.length}
      </span>
      {projectId
        ? states.length > 0 && (
            <BarMenu label={t('taskmanagement.state')}>
              <StateItems choices={sharedStates([projectId], { [projectId]: states })} choose={choose} />
            </BarMenu>
          )
        : spaces.length > 0 && (
            <BarMenu label={t('taskmanagement.state')}>
              <WithSpaceStates spaces={spaces}>{(statesOf) => <StateItems choices={sharedStates(spaces, statesOf)} choose={choose} />}</WithSpaceStates>
            </BarMenu>
          )}
      <BarMenu label={t('taskmanagement.tags')}>
        {bulk.tags.map((tag) => (
          <DropdownMenu.Item key={tag.id} onClick={() => void bulk.handleSetTag(tag.id)}>
            <Icon icon={qvTag} size="small" />
            <span>{tag.name}</span>
          </DropdownMenu.Item>
        ))}
        <DropdownMenu.Item onClick={bulk.handleCreateTag}>
          <Icon icon={qvPlus} size="small" />
          <span>{t('taskmanagement.createnewtag')}</span>
        </DropdownMenu.Item>
      </BarMenu>
      <BarMenu label={t('taskmanagement.list')}>
        {bulk.lists.map((list) => (
          <DropdownMenu.Item key={list.id} onClick={() => void bulk.handleSetList(list.id)}>
            <Icon icon={qvList} size="small" />
            <span>{list.name}</span>
          </DropdownMenu.Item>
        ))}
        <DropdownMenu.Item onClick={bulk.handleCreateList}>
          <Icon icon={qvPlus} size="small" />
          <span>{t('taskmanagement.createnewlist')}</span>
        </DropdownMenu.Item>
      </BarMenu>
      <BarMenu label={t('taskmanagement.priority')}>
        {PRIORITIES.map((p) => (
          <DropdownMenu.Item key={p.value} onClick={() => void bulk.handleSetPriority(p.value)}>
            <Icon icon={qvFlag} size="small" color={p.color} />
            <span>{t(p.key)}</span>
          </DropdownMenu.Item>
        ))}
        <DropdownMenu.Item className="text-charcoal" onClick={() => void bulk.handleSetPriority(null)}>
          <Icon icon={qvFlag} size="small" color="tertiaryText" />
          <span>{t('taskmanagement.nopriority')}</span>
        </DropdownMenu.Item>
      </BarMenu>
      <BarMenu label={t('taskmanagement.duedate')}>
        {/* The recurrence view changes nothing here: a date applies to every selected task. */}
        <DueDateDropdownContent date={null} update={(date) => void bulk.handleSetDeadline(date)} Item={DropdownMenu.Item as MenuItemComponent} />
      </BarMenu>
      <button type="button" className="h-8 rounded-md px-2.5 text-sm font-medium text-white hover:bg-white/10" onClick={bulk.handleRemoveAll}>
        {t('general.delete')}
      </button>
      <button type="button" aria-label={t('taskmanagement.clear_selection')} className="ml-1 flex size-7 items-center justify-center rounded-md hover:bg-white/10" onClick={clear}>
        <Icon icon={qvClose} size="small" color="white" />
      </button>
    </div>
  );
}
