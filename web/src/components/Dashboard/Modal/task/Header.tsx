import { lazy, Suspense, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { Project, Task } from '../../../../js/types';
import type { TaskChange } from '../../../../hooks/tasks/task-change';
import { ancestorIds } from '../../../../hooks/tasks/task-tree';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { useAddTimeEntry } from '../../../../hooks/tasks/use-time-entries';
import { findTaskInCache } from '../../../../utils/cache-update';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { Badge, Button, cn, DropdownMenu, Icon, qvChrevronLeft, qvChrevronRight, qvClose, qvHistory, qvImage, qvPanelLeft, qvSpinner } from '../../../../vestrel';
import { ListDropdown } from '../../../basics/menus/ListDropdown';
import { TaskMenu } from '../../../basics/menus/TaskMenu';
import { taskCode } from '../../../basics/menus/TaskMenu/copy-formats';
import { ListProjects } from '../../../basics/menus/TaskMenu/ListProjects';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useTaskBoardStore } from '../../../stores/task-board-state';
import { TemplatePicker } from '../components/TemplatePicker';
import { creationVariables, templateFields, type WorkingCopy } from './task-dialog';


const SearchCover = lazy(lazyWithRetry(() => import('../../../basics/SearchCover')));
const VersionHistoryDialog = lazy(lazyWithRetry(() => import('../../../basics/version-history/VersionHistoryDialog')));

const openTask = (id: string) => useDashboardStore.getState().setModal('task', { id });

/** The task `step` places before or after `id` on the board, wrapping round; undefined when there is nowhere to go. */
export function neighbourTask(sequence: readonly Pick<Task, 'id'>[], id: string, step: 1 | -1): string | undefined {
  if (sequence.length < 2) return undefined;
  const at = sequence.findIndex((x) => x.id === id);
  if (at < 0) return undefined;
  return sequence[(at + step + sequence.length) % sequence.length].id;
}

/** Previous and next: through the board's columns in order, each with its shown tasks. */
export function Navigation({ task }: { task: Pick<Task, 'id'> }) {
  const go = (step: 1 | -1) => {
    const { projectStates, columnTasks } = useTaskBoardStore.getState();
    const sequence = projectStates.flatMap((s) => columnTasks[s.id] ?? []);
    const next = neighbourTask(sequence, task.id, step);
    if (next) openTask(next);
  };
  return (
    <div className="flex items-center">
      <button type="button" aria-label="previous" data-testid="task-previous" className="rounded p-1 hover:bg-primary-hover" onClick={() => go(-1)}>
        <Icon icon={qvChrevronLeft} size="xsmall" />
      </button>
      <button type="button" aria-label="next" data-testid="task-next" className="rounded p-1 hover:bg-primary-hover" onClick={() => go(1)}>
        <Icon icon={qvChrevronRight} size="xsmall" />
      </button>
    </div>
  );
}

/** The open task's parents, top first, then the task with its code: each opens its task. */
export function Route({ task, space }: { task: Pick<Task, 'id' | 'name' | 'idCode' | 'parentTask'>; space?: Project }) {
  const client = useApolloClient();
  const parents = ancestorIds(client, task)
    .reverse()
    .map((id) => findTaskInCache(client, id))
    .filter((x): x is NonNullable<typeof x> => !!x);
  const code = taskCode(task, space);
  return (
    <nav data-testid="task-route" className="flex min-w-0 items-center gap-1.5 text-sm">
      {parents.map((p) => (
        <button key={p.id} type="button" className="flex min-w-0 items-center gap-1.5 text-secondaryText hover:text-primaryText" onClick={() => openTask(p.id)}>
          <span className="size-1 shrink-0 rounded-full bg-tertiaryText" />
          <span className="truncate">{p.name}</span>
        </button>
      ))}
      <button type="button" className="flex min-w-0 items-center gap-1.5" onClick={() => openTask(task.id)}>
        <span className="size-1 shrink-0 rounded-full bg-tertiaryText" />
        {code && <span className="shrink-0 text-secondaryText">[{code}]</span>}
        <span className="truncate">{task.name}</span>
      </button>
    </nav>
  );
}

export interface HeaderProps {
  task: WorkingCopy | undefined;
  updateTask: (change: TaskChange) => void;
  handleCloseModal: () => void;
  isNew: boolean;
  subtasksOpen: boolean;
  setSubtasksOpen: (open: boolean) => void;
  isReady: boolean;
  space?: Project;
  personalSpace?: Project;
  isTemplate: boolean;
  firstState?: string | null;
  onTemplateCreated?: (id: string, name: string) => void;
  original?: Task;
}

export function Header({ task, updateTask, handleCloseModal, isNew, subtasksOpen, setSubtasksOpen, isReady, space, personalSpace, isTemplate, firstState, onTemplateCreated, original }: HeaderProps) {
  const { t } = useTranslation();
  const { setTask } = useTaskCreate();
  const { addTimeEntry } = useAddTimeEntry();
  const [history, setHistory] = useState(false);
  const shownSpace = (task?.project as Project | undefined) ?? space ?? personalSpace;
  const Item = DropdownMenu.Item as MenuItemComponent;

  const create = () => {
    if (!task) return;
    const variables = creationVariables(task, { personalSpace, firstState, isTemplate });
    const name = task.name ?? '';
    // Time tracked before the task existed is its first entries.
    const entries = (task.trackingTimes ?? []).filter(Boolean);
    useDashboardStore.getState().setModal();
    void setTask({
      variables,
      onCompleted: (created) => {
        if (isTemplate) onTemplateCreated?.(created.id, name);
        for (const e of entries) void addTimeEntry(created.id, e.duration ?? 0, null, e.startTime ?? undefined, e.id);
      },
    });
  };

  return (
    <header className="flex h-12 w-full shrink-0 items-center gap-2 border-b border-primaryBorder px-3">
      <button
        type="button"
        aria-label={t('taskmanagement.subtasks')}
        aria-pressed={subtasksOpen}
        disabled={!task}
        className={cn('rounded p-1 hover:bg-primary-hover', subtasksOpen && 'bg-primary-hover')}
        onClick={() => setSubtasksOpen(!subtasksOpen)}
      >
        <Icon icon={qvPanelLeft} size="small" />
      </button>
      {task?.id && <Navigation task={{ id: task.id }} />}
      {!isTemplate && (
        <>
          <span className="h-5 w-px bg-primaryBorder" />
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <button type="button" data-testid="task-space" className="flex min-w-0 items-center gap-1.5 rounded px-1 text-sm hover:bg-primary-hover">
                {shownSpace && <SpaceAvatar space={shownSpace} size="3xsmall" />}
                <span className="truncate">{shownSpace?.name ?? t('general.unassigned')}</span>
              </button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content>
              <ListProjects Item={Item} projectId={shownSpace?.id} onClick={(p) => p && updateTask({ project: p, stateProject: null })} />
            </DropdownMenu.Content>
          </DropdownMenu>
          <span className="text-tertiaryText">/</span>
          {task?.id && <ListDropdown task={{ id: task.id, sprint: task.sprint, project: shownSpace }} edit={({ sprint }) => updateTask({ sprint })} />}
        </>
      )}
      <div className="min-w-0 flex-1">{task?.id && <Route task={{ ...task, id: task.id }} space={shownSpace} />}</div>
      {isTemplate && <Badge>{t('templates.badge', 'Template')}</Badge>}
      {!isReady && <Icon icon={qvSpinner} size="small" className="animate-spin" data-testid="task-loading" />}
      {isNew && !isTemplate && <TemplatePicker kind="task" onSelect={(tpl) => updateTask(templateFields(tpl))} />}
      {isNew && (
        <Button size="small" disabled={!task} onClick={create} data-testid="task-create">
          {isTemplate ? t('templates.save_task', 'Save to template') : t('general.createtask')}
        </Button>
      )}
      {!isNew && task?.id && (
        <>
          <button type="button" aria-label="history" className="rounded p-1 hover:bg-primary-hover" onClick={() => setHistory(true)}>
            <Icon icon={qvHistory} size="small" />
          </button>
          {history && (
            <Suspense fallback={null}>
              <VersionHistoryDialog documentId={task.id} title={task.name} open={history} onOpenChange={setHistory} />
            </Suspense>
          )}
        </>
      )}
      {task && (
        <Suspense fallback={null}>
          <SearchCover name={task.name ?? ''} title={t('taskmanagement.selectcover')} projectId={shownSpace?.id} update={(cover) => updateTask({ cover })}>
            <button type="button" aria-label={t('taskmanagement.selectcover')} data-testid="task-cover-search" className="rounded p-1 hover:bg-primary-hover">
              <Icon icon={qvImage} size="small" />
            </button>
          </SearchCover>
        </Suspense>
      )}
      {!isNew && original && (
        <TaskMenu
          menu="dropdownmenu"
          task={original}
          version={original.parentTask ? 'subtask' : 'basic'}
          trigger={
            <Button variant="ghost" size="xsmall" aria-label="task menu" data-testid="task-dialog-menu">
              ...
            </Button>
          }
        />
      )}
      <button type="button" aria-label={t('vestrel.close', 'Close')} data-testid="task-close" className="rounded p-1 hover:bg-primary-hover" onClick={handleCloseModal}>
        <Icon icon={qvClose} size="xsmall" />
      </button>
    </header>
  );
}

export default Header;
