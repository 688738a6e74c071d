import { useTranslation } from 'react-i18next';
import type { Tag, Task } from '../../../../js/types';
import { useTagData } from '../../../../hooks/tags/use-tag-data';
import { useTaskUpdate } from '../../../../hooks/tasks/use-task-update';
import { cn, Icon, qvClose, qvList, qvListX } from '../../../../vestrel';
import type { MenuItemComponent } from '../menu-item';

export interface ListListsProps {
  task: Pick<Task, 'id'> & { sprint?: Pick<Tag, 'id'> | null };
  projectId?: string | null;
  Item: MenuItemComponent;
}

/** The lists of the task's space: choosing one puts the task in it; its own list or "Unassign List" takes it out. */
export function ListLists({ task, projectId, Item }: ListListsProps) {
  const { t } = useTranslation();
  const { lists } = useTagData({ projectId, skip: !projectId });
  const { updateTask } = useTaskUpdate();
  const current = task.sprint?.id;
  const send = (sprint: string | null) => void updateTask({ variables: { id: task.id, sprint } });

  if (!lists.length) {
    return (
      <Item disabled>
        <span className="text-tertiaryText">{t('task_menu.no_lists_found')}</span>
      </Item>
    );
  }
  return (
    <>
      {lists.map((list) => {
        const mine = list.id === current;
        return (
          <Item key={list.id} className={cn('group', mine && 'bg-selected')} onClick={() => send(mine ? null : list.id)}>
            <Icon icon={qvList} size="small" />
            <span className={cn('truncate', mine && 'text-tertiaryText')}>{list.name}</span>
            {mine && (
              <span className="ml-auto hidden group-hover:flex" aria-hidden>
                <Icon icon={qvClose} size="xsmall" />
              </span>
            )}
          </Item>
        );
      })}
      <Item onClick={() => send(null)}>
        <Icon icon={qvListX} size="small" />
        <span>{t('task_menu.unassign_list')}</span>
      </Item>
    </>
  );
}
