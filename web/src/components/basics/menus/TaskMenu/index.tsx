import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Task } from '../../../../js/types';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useEditText } from '../../../../hooks/use-edit-text';
import { useSaveAsTemplate } from '../../../../hooks/use-save-as-template';
import { useTaskComplete } from '../../../../hooks/tasks/use-task-complete';
import { useTaskDialogs } from '../../../../hooks/tasks/use-task-dialogs';
import { useTaskDuplicate } from '../../../../hooks/tasks/use-task-duplicate';
import { useTaskUpdate } from '../../../../hooks/tasks/use-task-update';
import { ContextMenu, DropdownMenu, useClipboard } from '../../../../vestrel';
import { DueDateDropdownContent } from '../DueDateDropdown';
import type { MenuItemComponent } from '../menu-item';
import { branchName, taskAddress, taskCode } from './copy-formats';
import { ListLists } from './ListLists';
import { ListProjects } from './ListProjects';
import { ListTasks } from './ListTasks';
import { ListUsers } from './ListUsers';

export type TaskMenuVersion = 'basic' | 'task' | 'subtask';

export interface TaskMenuProps {
  menu?: 'context' | 'dropdownmenu';
  task: Task;
  version?: TaskMenuVersion;
  trigger: ReactNode;
  onOpenChange?: (open: boolean) => void;
  /** The id of the element showing the task's name, which "Rename" edits in place. */
  tag?: string;
}

type MenuKit = typeof ContextMenu | typeof DropdownMenu;

function Entries({ task, version, tag, Menu }: { task: Task; version: TaskMenuVersion; tag?: string; Menu: MenuKit }) {
  const { t } = useTranslation();
  const Item = Menu.Item as MenuItemComponent;
  const { updateTask, moveProject } = useTaskUpdate();
  const { duplicateTask } = useTaskDuplicate();
  const { handleDeleteTask } = useTaskDialogs();
  const { saveAsTemplate } = useSaveAsTemplate();
  const { copyToClipboard } = useClipboard();
  const { isCompleted, canComplete, toggleCompleted } = useTaskComplete(task);
  const { resolveProject } = useSpaceData();
  const space = resolveProject(task.project);
  const spaceId = task.project?.id ?? null;
  const { enableTextEditing } = useEditText({
    id: tag ?? '',
    onSave: (name) => {
      if (name.trim() && name !== task.name) void updateTask({ variables: { id: task.id, name } });
    },
  });
  const open = () => useDashboardStore.getState().setModal('task', { id: task.id });
  const assignees = (task.users ?? []).map((u) => u.id);
  const code = taskCode(task, space);
  const sub = (key: string, label: string, body: ReactNode, scroll = true) => (
    <Menu.Sub key={key}>
      <Menu.SubTrigger>{label}</Menu.SubTrigger>
      <Menu.SubContent className={scroll ? 'max-h-[300px] overflow-y-auto' : undefined}>{body}</Menu.SubContent>
    </Menu.Sub>
  );

  return (
    <>
      {canComplete && (
        <Item onClick={() => void toggleCompleted()}>{isCompleted ? t('task_menu.mark_not_complete') : t('task_menu.mark_complete')}</Item>
      )}
      {version !== 'basic' && (
        <>
          <Item onClick={open}>{t('general.open')}</Item>
          <Item onClick={open}>{t('general.edit')}</Item>
        </>
      )}
      {/* The menu closes first; the name then takes the focus. */}
      {tag && <Item onClick={() => setTimeout(enableTextEditing, 0)}>{t('general.rename')}</Item>}
      {sub(
        'due',
        t('taskmanagement.duedate'),
        <DueDateDropdownContent
          Item={Item}
          date={task.deadline}
          recurrentFrequency={task.recurrentFrequency}
          recurrentAmount={task.recurrentAmount}
          update={(d) => void updateTask({ variables: { id: task.id, deadline: d ? d.toISOString() : null } })}
          onRecurrenceChange={(recurrentFrequency, recurrentAmount) =>
            void updateTask({ variables: { id: task.id, recurrentFrequency, recurrentAmount } })
          }
        />,
        false,
      )}
      <Item onClick={() => void duplicateTask({ variables: { task: task.id } })}>{t('general.duplicate')}</Item>
      {version === 'basic' &&
        sub('move', t('general.moveto'), <ListProjects Item={Item} element={task} onClick={(target) => void moveProject(task, target)} />)}
      {sub('list', t('task_menu.add_to_list'), <ListLists Item={Item} task={task} projectId={spaceId} />)}
      {sub(
        'assign',
        t('general.assignto'),
        <ListUsers
          Item={Item}
          task={task}
          onClick={(id) =>
            void updateTask({ variables: { id: task.id, users: assignees.includes(id) ? assignees.filter((x) => x !== id) : [...assignees, id] } })
          }
        />,
      )}
      {sub(
        'subissue',
        t('task_menu.mark_subissue_of'),
        <ListTasks Item={Item} task={task} onSelect={(parent) => void updateTask({ variables: { id: task.id, parentTask: parent.id } })} />,
      )}
      {sub(
        'parent',
        t('task_menu.mark_parent_of'),
        <ListTasks Item={Item} task={task} onSelect={(child) => void updateTask({ variables: { id: child.id, parentTask: task.id } })} />,
      )}
      {/* Every copy says "Link copied", the clipboard's own word. */}
      <Item onClick={() => code && void copyToClipboard(code)}>{t('task_menu.copy_id')}</Item>
      <Item onClick={() => void copyToClipboard(branchName(task, space))}>{t('task_menu.copy_branch_name')}</Item>
      <Item onClick={() => void copyToClipboard(taskAddress(window.location.origin, task))}>{t('general.copyurl')}</Item>
      <Item onClick={() => saveAsTemplate({ type: 'task', task, name: task.name })}>{t('templates.save_as')}</Item>
      <Item onClick={() => handleDeleteTask(task)}>{t('general.delete')}</Item>
    </>
  );
}

/** The one menu of actions on a task, opened by right click or from a "..." button. */
export function TaskMenu({ menu = 'context', task, version = 'basic', trigger, onOpenChange, tag }: TaskMenuProps) {
  const Menu: MenuKit = menu === 'context' ? ContextMenu : DropdownMenu;
  return (
    <Menu onOpenChange={onOpenChange}>
      <Menu.Trigger>{trigger}</Menu.Trigger>
      <Menu.Content data-testid="task-menu">
        <Entries task={task} version={version} tag={tag} Menu={Menu} />
      </Menu.Content>
    </Menu>
  );
}

export default TaskMenu;
