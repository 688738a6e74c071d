import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DragDropContext, Draggable, Droppable, type DraggableProvided, type DropResult } from '@hello-pangea/dnd';
import type { Task, Template } from '../../../../js/types';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { useTaskData } from '../../../../hooks/tasks/use-task-data';
import { useTemplates } from '../../../../hooks/use-templates';
import { useSubtaskPosition } from '../../../../hooks/tasks/use-subtask-position';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { rcolor } from '../../../../utils/constants';
import { findHighestPosition } from '../../../../utils/helpers/find-highest-position';
import { sortSubtasks, subtaskDropPosition } from '../../../../utils/helpers/subtask-order';
import { generateCuid } from '../../../../utils/optimistic';
import { Button, cn, Icon, qvEllipsis, qvGripVertical, qvPlus } from '../../../../vestrel';
import { stateIcon } from '../../../basics/menus/StateIconMenu';
import { TaskMenu } from '../../../basics/menus/TaskMenu';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { GithubSection } from './components/GithubSection';

const EMPTY_STATE_ICON = 6;

/** The task at the top of a family, climbing parents known to `byId`; a loop of parents stops the climb. */
export function topOfFamily(task: Task, byId: Map<string, Task>): Task {
  const seen = new Set<string>([task.id]);
  let top = task;
  let parent = top.parentTask?.id;
  while (parent && !seen.has(parent)) {
    const next = byId.get(parent);
    if (!next) break;
    seen.add(parent);
    top = next;
    parent = top.parentTask?.id;
  }
  return top;
}

/** A template task's family: its top task among all templates' tasks (and their subtasks), and that task's subtasks in order. */
export function templateFamily(current: Task, templates: readonly Template[]): { top: Task; subtasks: Task[] } {
  const byId = new Map<string, Task>();
  for (const tpl of templates) {
    for (const task of tpl.tasks ?? []) {
      byId.set(task.id, task);
      for (const sub of task.subtasks ?? []) if (!byId.has(sub.id)) byId.set(sub.id, sub);
    }
  }
  const top = topOfFamily(byId.get(current.id) ?? current, byId);
  const subtasks = (byId.get(top.id)?.subtasks ?? top.subtasks ?? [])
    .map((sub) => byId.get(sub.id) ?? sub)
    .filter((sub) => sub.id !== top.id)
    .sort(sortSubtasks);
  return { top, subtasks };
}

const openTask = (id: string) => useDashboardStore.getState().setModal('task', { id });

function Row({ task, current, version, provided, dragging }: { task: Task; current: boolean; version: 'task' | 'subtask'; provided?: DraggableProvided; dragging?: boolean }) {
  return (
    <div
      ref={provided?.innerRef}
      {...provided?.draggableProps}
      data-testid={version === 'task' ? 'family-top' : 'subtask-row'}
      data-task={task.id}
      data-current={current || undefined}
      className={cn('group flex items-center gap-1.5 rounded-md px-2 py-1 text-sm', version === 'subtask' && 'ml-4', current ? 'bg-primary-hover font-medium' : 'hover:bg-primary-hover', dragging && 'bg-primary shadow-md')}
    >
      {provided && (
        <span {...provided.dragHandleProps} data-testid="subtask-grip" aria-label={task.name ?? ''} className="invisible cursor-grab group-hover:visible group-focus-within:visible focus:visible">
          <Icon icon={qvGripVertical} size="xsmall" />
        </span>
      )}
      <TaskMenu
        task={task}
        version={version}
        trigger={
          <button type="button" className="flex min-w-0 flex-1 items-center gap-1.5 text-left" onClick={() => openTask(task.id)}>
            <span className="shrink-0">{stateIcon(task.stateProject?.icon ?? EMPTY_STATE_ICON, 14)}</span>
            <span className="truncate">{task.name}</span>
          </button>
        }
      />
      <TaskMenu
        menu="dropdownmenu"
        task={task}
        version={version}
        trigger={
          <button type="button" aria-label="..." className="invisible rounded p-0.5 hover:bg-secondary group-hover:visible">
            <Icon icon={qvEllipsis} size="xsmall" />
          </button>
        }
      />
    </div>
  );
}

function AddSubtask({ parent, siblings }: { parent: Task; siblings: readonly Task[] }) {
  const { t } = useTranslation();
  const { setTask } = useTaskCreate();
  const { user } = useCurrentUser();
  const [open, setOpen] = useState(false);
  const [name, setName] = useState('');
  const box = useRef<HTMLDivElement>(null);

  const close = () => {
    setOpen(false);
    setName('');
  };
  useEffect(() => {
    if (!open) return;
    const outside = (e: MouseEvent) => {
      if (!box.current?.contains(e.target as Node)) close();
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [open]);

  const create = () => {
    const title = name.trim();
    if (!title) return;
    void setTask({
      variables: {
        id: generateCuid(),
        name: title,
        stateProject: parent.stateProject?.id ?? null,
        positionSection: findHighestPosition(siblings, 'positionSection') + 1,
        positionDuedate: findHighestPosition(siblings, 'positionDuedate') + 1,
        positionAsignee: findHighestPosition(siblings, 'positionAsignee') + 1,
        deadline: parent.deadline ?? null,
        project: parent.project?.id ?? null,
        length: { hours: 0, days: 0, weeks: 0, minutes: 0 },
        color: rcolor(),
        parentTask: parent.id,
        users: user?.id ? [user.id] : [],
        isTemplate: !!parent.isTemplate,
      },
    });
    close();
  };
  // Enter creates wherever the focus is while the input is open.
  const createNow = useRef(create);
  createNow.current = create;
  useEffect(() => {
    if (!open) return;
    const enter = (e: KeyboardEvent) => {
      if (e.key !== 'Enter' || e.isComposing) return;
      e.preventDefault();
      createNow.current();
    };
    document.addEventListener('keydown', enter);
    return () => document.removeEventListener('keydown', enter);
  }, [open]);

  if (!open) {
    return (
      <button type="button" data-testid="subtask-add" className="ml-4 flex items-center gap-1.5 rounded-md px-2 py-1 text-sm text-secondaryText hover:bg-primary-hover" onClick={() => setOpen(true)}>
        <Icon icon={qvPlus} size="xsmall" />
        {t('taskmanagement.add_subtask')}
      </button>
    );
  }
  return (
    <div ref={box} className="ml-4 flex items-center gap-1.5 px-2 py-1">
      <input
        autoFocus
        data-testid="subtask-input"
        value={name}
        placeholder={t('general.typetitle')}
        className="h-7 min-w-0 flex-1 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
        onChange={(e) => setName(e.target.value)}
      />
      <Button size="xsmall" onClick={create}>
        {t('general.add')}
      </Button>
    </div>
  );
}

export interface SubtasksProps {
  task: { id?: string; project?: { id: string } | null };
  isNew: boolean;
  open: boolean;
  /** The open task as the server has it. */
  original?: Task;
  isTemplate?: boolean;
}

/** The left pane: the open task's family (its top task and that task's subtasks, in order) and its resources. */
export function Subtasks({ task, isNew, open, original, isTemplate }: SubtasksProps) {
  if (isNew || !open || !original) return null;
  if (isTemplate || original.isTemplate) return <TemplateFamily current={original} />;
  return <BoardFamily current={original} spaceId={task.project?.id ?? original.project?.id} />;
}

/** A board task's family comes from its space's task list. */
function BoardFamily({ current, spaceId }: { current: Task; spaceId?: string }) {
  const { tasks } = useTaskData({ projectId: spaceId });
  const byId = useMemo(() => new Map(tasks.map((x) => [x.id, x])), [tasks]);
  const top = topOfFamily(byId.get(current.id) ?? current, byId);
  const subtasks = useMemo(() => tasks.filter((x) => x.parentTask?.id === top.id && x.id !== top.id).sort(sortSubtasks), [tasks, top.id]);
  return <Family current={current} top={top} subtasks={subtasks} />;
}

/** A template task's family comes from the templates list. */
function TemplateFamily({ current }: { current: Task }) {
  const { templates } = useTemplates();
  const { top, subtasks } = useMemo(() => templateFamily(current, templates), [current, templates]);
  return <Family current={current} top={top} subtasks={subtasks} />;
}

function Family({ current, top, subtasks }: { current: Task; top: Task; subtasks: Task[] }) {
  const { t } = useTranslation();
  const { updateSubtaskPosition } = useSubtaskPosition();

  const onDragEnd = (result: DropResult) => {
    const to = result.destination?.index;
    const from = result.source.index;
    if (to === undefined || to === from) return;
    const moved = subtasks[from];
    if (moved) void updateSubtaskPosition(moved.id, subtaskDropPosition(subtasks, from, to));
  };

  return (
    <aside data-testid="subtasks-pane" className="hidden w-[250px] shrink-0 flex-col border-r border-primaryBorder min-[1300px]:flex">
      <div className="px-3 py-2 text-xs font-medium text-secondaryText">{t('taskmanagement.subtasks')}</div>
      <div className="flex min-h-0 flex-1 flex-col gap-0.5 overflow-y-auto px-1.5">
        <Row task={top} current={top.id === current.id} version="task" />
        <DragDropContext onDragEnd={onDragEnd}>
          <Droppable droppableId={`subtasks-${top.id}`}>
            {(provided) => (
              <div ref={provided.innerRef} {...provided.droppableProps} data-testid="subtask-list" className="flex flex-col gap-0.5">
                {subtasks.map((sub, index) => (
                  <Draggable key={sub.id} draggableId={sub.id} index={index}>
                    {(p, snapshot) => <Row task={sub} current={sub.id === current.id} version="subtask" provided={p} dragging={snapshot.isDragging} />}
                  </Draggable>
                ))}
                {provided.placeholder}
              </div>
            )}
          </Droppable>
        </DragDropContext>
        <AddSubtask parent={top} siblings={subtasks} />
      </div>
      <GithubSection task={current} />
    </aside>
  );
}

export default Subtasks;
