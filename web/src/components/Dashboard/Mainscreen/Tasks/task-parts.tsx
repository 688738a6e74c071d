import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { Project, Task as TaskRecord, User } from '../../../../js/types';
import { useTaskComplete } from '../../../../hooks/tasks/use-task-complete';
import { findSubtasksInCache } from '../../../../utils/cache-update';
import { cn, DropdownMenu, Icon, qvCheck, qvEllipsis, qvSubtask, qvUser } from '../../../../vestrel';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { UserAvatar } from '../../../basics/UserAvatar';
import { ListProjects } from '../../../basics/menus/TaskMenu/ListProjects';
import { ListUsers } from '../../../basics/menus/TaskMenu/ListUsers';
import { TaskMenu } from '../../../basics/menus/TaskMenu';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { stateIcon } from '../../../basics/menus/StateIconMenu';
import { useTaskBoardStore } from '../../../stores/task-board-state';

const Item = DropdownMenu.Item as MenuItemComponent;

/** Opens a task in the dialog (which reads the address). */
export const openTaskAddress = (id: string) => {
  const url = new URL(window.location.href);
  url.searchParams.set('t', id);
  return `${url.pathname}${url.search}`;
};

/** The avatars a task's assignee trigger shows: with more than three assignees two and a "+N" tile, else up to three. */
export function assigneeFaces<T extends { profileImg?: string | null }>(users: readonly T[]): { faces: T[]; more: number } {
  const withPicture = users.filter((u) => !!u.profileImg);
  if (users.length > 3) return { faces: withPicture.slice(0, 2), more: users.length - 2 };
  return { faces: withPicture.slice(0, 3), more: 0 };
}

/** The assignees as avatars; the menu toggles the space's members. */
export function AssigneesPicker({ task, users, onToggle }: { task: TaskRecord; users: User[]; onToggle: (id: string) => void }) {
  const { faces, more } = assigneeFaces(users);
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="task-assignees" className="flex shrink-0 items-center -space-x-1">
          {users.length === 0 && <Icon icon={qvUser} size="small" color="tertiaryText" />}
          {faces.map((u) => (
            <UserAvatar key={u.id} user={u} data-testid="assignee-avatar" className="ring-2 ring-primary" />
          ))}
          {more > 0 && (
            <span data-testid="assignee-more" className="relative flex h-5 min-w-5 items-center justify-center rounded-full bg-secondary px-1 text-[10px] font-semibold ring-2 ring-primary">
              {`+${more}`}
            </span>
          )}
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="max-h-[300px]">
        <ListUsers task={task} Item={Item} onClick={onToggle} />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** The task's space on the all-spaces board; the menu moves the task to another. */
export function SpacePicker({ task, space, onMove }: { task: TaskRecord; space?: Project; onMove: (space: Project) => void }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="task-space" className="flex min-w-0 items-center gap-1.5 text-xs text-secondaryText">
          {space && <SpaceAvatar space={space} className="size-4" />}
          <span className="truncate">{space?.name ?? t('general.unassigned')}</span>
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="max-h-[300px]">
        <ListProjects Item={Item} element={task} onClick={(target) => target && onMove(target)} />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** The number of the task's subtasks on the board; its menu opens one of them. */
export function SubtasksList({ task, open }: { task: Pick<TaskRecord, 'id'>; open: (id: string) => void }) {
  const client = useApolloClient();
  const { t } = useTranslation();
  const count = useTaskBoardStore((s) => s.subtaskCounts[task.id] ?? 0);
  const [shown, setShown] = useState(false);
  if (!count) return null;
  return (
    <DropdownMenu open={shown} onOpenChange={setShown}>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="subtask-count" aria-label={t('taskmanagement.subtasks')} className="flex shrink-0 items-center gap-0.5 text-xs text-secondaryText">
          <Icon icon={qvSubtask} size="xsmall" />
          {count}
        </button>
      </DropdownMenu.Trigger>
      {shown && (
        <DropdownMenu.Content className="max-h-[300px]">
          {findSubtasksInCache(client, task.id).map((sub) => (
            <DropdownMenu.Item key={sub.id} onClick={() => open(sub.id)}>
              {stateIcon(sub.stateProject?.icon ?? 6)}
              <span className="truncate">{sub.name}</span>
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      )}
    </DropdownMenu>
  );
}

/** The one-click "complete": only for a task that can be completed and is not yet. */
export function CompleteButton({ task }: { task: TaskRecord }) {
  const { t } = useTranslation();
  const { canComplete, isCompleted, toggleCompleted } = useTaskComplete(task);
  if (!canComplete || isCompleted) return null;
  return (
    <button
      type="button"
      data-testid="task-complete"
      aria-label={t('taskmanagement.complete')}
      title={t('taskmanagement.complete')}
      className="flex size-6 shrink-0 items-center justify-center rounded-sm text-tertiaryText hover:bg-hover hover:text-green"
      onClick={(e) => {
        e.stopPropagation();
        void toggleCompleted();
      }}
    >
      <Icon icon={qvCheck} size="small" color="current" />
    </button>
  );
}

/** The "..." button with the task menu. */
export function TaskMenuButton({ task, onOpenChange }: { task: TaskRecord; onOpenChange: (open: boolean) => void }) {
  const { t } = useTranslation();
  return (
    <TaskMenu
      menu="dropdownmenu"
      task={task}
      version="basic"
      tag={`text-dashboard-${task.id}`}
      onOpenChange={onOpenChange}
      trigger={
        <button
          type="button"
          data-testid="task-menu-button"
          aria-label={t('taskmanagement.moreoptions')}
          className={cn('flex size-6 shrink-0 items-center justify-center rounded-sm text-secondaryText hover:bg-hover')}
        >
          <Icon icon={qvEllipsis} size="small" />
        </button>
      }
    />
  );
}
