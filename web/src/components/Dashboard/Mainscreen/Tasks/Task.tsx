import { memo, useState, type MouseEvent } from 'react';
import { useNavigate } from 'react-router';
import type { FilterType } from '../../../../hooks/use-display';
import { taskChangeVariables, type TaskChange } from '../../../../hooks/tasks/task-change';
import type { Project, Task as TaskRecord, User } from '../../../../js/types';
import { cn, Icon, qvChrevronRight, qvPaperclip, qvSubtask } from '../../../../vestrel';
import { Checkbox } from '../../../basics/Checkbox';
import { DueDateDropdown } from '../../../basics/menus/DueDateDropdown';
import { ListDropdown } from '../../../basics/menus/ListDropdown';
import { PriorityDropdown } from '../../../basics/menus/PriorityDropdown';
import { StateDropdown } from '../../../basics/menus/StateDropdown';
import { TagsDropdown } from '../../../basics/menus/TagsDropdown';
import { TaskMenu } from '../../../basics/menus/TaskMenu';
import { taskCode } from '../../../basics/menus/TaskMenu/copy-formats';
import { useTaskBoardStore } from '../../../stores/task-board-state';
import { AssigneesPicker, CompleteButton, openTaskAddress, SpacePicker, SubtasksList, TaskMenuButton } from './task-parts';

export interface TaskProps {
  filters: Pick<FilterType, 'grid'>;
  task: TaskRecord;
  /** Lifted by a drag. */
  dragging?: boolean;
}

const nameId = (id: string) => `text-dashboard-${id}`;

/** Whether the task's name is being edited in place (a click then belongs to the text). */
const editingName = (id: string) => !!document.getElementById(nameId(id))?.isContentEditable;

/**
 * A task on the board: a row in List view, a card in Board view, with in-place pickers, the complete
 * button and the task menu. Shared data comes from the board store.
 */
export const Task = memo(function Task({ filters, task, dragging = false }: TaskProps) {
  const navigate = useNavigate();
  const spacesMap = useTaskBoardStore((s) => s.spacesMap);
  const allSpaces = useTaskBoardStore((s) => !s.projectId);
  const updateTask = useTaskBoardStore((s) => s.updateTask);
  const moveProject = useTaskBoardStore((s) => s.moveProject);
  const selected = useTaskBoardStore((s) => !!s.selectedTaskById[task.id]);
  const selecting = useTaskBoardStore((s) => Object.keys(s.selectedTaskById).length > 0);
  const toggleSelection = useTaskBoardStore((s) => s.toggleTaskSelection);
  // Hover-only controls mount while the pointer is over the task (or its menu is open).
  const [hovered, setHovered] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const live = hovered || menuOpen;

  const space = task.project?.id ? spacesMap[task.project.id] : undefined;
  const code = taskCode(task, space);
  const users = (task.users ?? []).filter(Boolean).map((u) => resolveMember(u, space)) as User[];
  const open = (id: string) => navigate(openTaskAddress(id));
  const edit = (change: TaskChange) => void updateTask?.({ variables: taskChangeVariables(task.id, change) });
  const toggleUser = (id: string) => {
    const ids = users.map((u) => u.id);
    void updateTask?.({ variables: { id: task.id, users: ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id] } });
  };
  const move = (target: Project) => void moveProject?.(task, target);

  const onClick = (e: MouseEvent) => {
    if (e.defaultPrevented || editingName(task.id)) return;
    open(task.id);
  };

  const name = (
    <span id={nameId(task.id)} data-testid="task-name" className={cn('min-w-0', filters.grid ? 'line-clamp-2 break-words' : 'truncate')}>
      {task.name}
    </span>
  );
  const parent = task.parentTask?.id ? (
    <button
      type="button"
      data-testid="task-parent"
      className="flex min-w-0 shrink items-center gap-0.5 text-xs text-tertiaryText hover:text-secondaryText"
      onClick={(e) => {
        e.stopPropagation();
        open(task.parentTask!.id);
      }}
    >
      {!filters.grid && <Icon icon={qvChrevronRight} size="xsmall" />}
      <span className="truncate">{task.parentTask.name}</span>
    </button>
  ) : null;
  const due = (variant: 'taskboard' | 'tasklist') => (
    <DueDateDropdown
      variant={variant}
      date={task.deadline}
      recurrentFrequency={task.recurrentFrequency}
      recurrentAmount={task.recurrentAmount}
      update={(deadline) => edit({ deadline })}
      onRecurrenceChange={(recurrentFrequency, recurrentAmount) => edit({ recurrentFrequency, recurrentAmount })}
    />
  );
  const hoverControls = live && (
    <>
      <CompleteButton task={task} />
      <TaskMenuButton task={task} onOpenChange={setMenuOpen} />
    </>
  );

  const body = filters.grid ? (
    <div className="relative flex flex-col gap-1.5 p-3">
      <div className="absolute top-2 right-2 flex items-center gap-0.5 bg-primary">{hoverControls}</div>
      {parent}
      <div className={cn('flex items-start gap-1 text-sm font-medium', live && 'pr-12')}>
        {task.parentTask?.id && <Icon icon={qvSubtask} size="small" className="mt-0.5" />}
        {code && <span className="shrink-0 text-tertiaryText">{code}</span>}
        {name}
      </div>
      {task.logo && <img src={task.logo} alt="" className="max-h-[86px] w-full rounded-md object-cover" />}
      <div className="flex items-center gap-2 text-xs text-secondaryText">
        {(task.files?.length ?? 0) > 0 && (
          <span data-testid="task-files" className="flex items-center gap-0.5">
            <Icon icon={qvPaperclip} size="xsmall" />
            {task.files!.length}
          </span>
        )}
        <SubtasksList task={task} open={open} />
        <span className="flex-1" />
        {allSpaces && <SpacePicker task={task} space={space} onMove={move} />}
        {(task.tags?.length ?? 0) > 0 && <TagsDropdown task={task} edit={edit} variant="card" />}
      </div>
      <div className="border-t border-dashed border-primaryBorder" />
      <div className="flex items-center gap-2">
        <PriorityDropdown task={task} edit={edit} compact />
        <ListDropdown task={task} edit={edit} variant="card" />
        {due('taskboard')}
        <span className="flex-1" />
        <AssigneesPicker task={task} users={users} onToggle={toggleUser} />
      </div>
    </div>
  ) : (
    <div className="flex h-10 items-center gap-2 px-2 text-sm">
      <span
        data-testid="task-select"
        className={cn('flex w-4 shrink-0', !selecting && !selected && !live && 'invisible')}
        onClick={(e) => e.stopPropagation()}
      >
        <Checkbox checked={selected} onCheckedChange={() => toggleSelection(task)} />
      </span>
      <StateDropdown task={task} edit={({ stateProject }) => edit({ stateProject })} />
      {code && <span className="shrink-0 text-xs text-tertiaryText">{code}</span>}
      {name}
      {parent}
      <SubtasksList task={task} open={open} />
      <span className="flex-1" />
      {allSpaces && (
        <span className="hidden w-[120px] shrink-0 @[350px]:flex">
          <SpacePicker task={task} space={space} onMove={move} />
        </span>
      )}
      <span className="hidden w-[80px] shrink-0 justify-end @[450px]:flex">
        <AssigneesPicker task={task} users={users} onToggle={toggleUser} />
      </span>
      <span className="hidden w-[64px] shrink-0 justify-center @[500px]:flex">
        <PriorityDropdown task={task} edit={edit} compact />
      </span>
      <span className="hidden w-[90px] shrink-0 @[600px]:flex">{due('tasklist')}</span>
      <span className="flex w-[52px] shrink-0 items-center justify-end">{hoverControls}</span>
    </div>
  );

  return (
    <TaskMenu
      task={task}
      version="basic"
      tag={nameId(task.id)}
      onOpenChange={setMenuOpen}
      trigger={
        <div
          data-testid="task"
          data-item-id={task.id}
          data-selected={selected || undefined}
          onClick={onClick}
          onPointerEnter={() => setHovered(true)}
          onPointerLeave={() => setHovered(false)}
          style={{ contain: 'content' }}
          className={cn(
            'cursor-pointer bg-primary transition-[transform,box-shadow] duration-150',
            filters.grid ? 'rounded-lg border border-primaryBorder hover:border-borderStrong' : 'border-b border-divider hover:bg-hover',
            (menuOpen || selected) && 'bg-selected',
            dragging && 'rotate-[1.5deg] scale-[1.02] shadow-popup',
          )}
        >
          {body}
        </div>
      }
    />
  );
});

type MemberRef = Pick<User, 'id'> & Partial<User>;

/** An assignee as the space knows them (name and picture); the reference as it came otherwise. */
function resolveMember(user: MemberRef, space: Project | undefined): MemberRef {
  const member = space?.users?.find((u) => u?.id === user.id);
  return member ? { ...user, ...member } : user;
}
