import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useApolloClient } from '@apollo/client/react';
import { useDashboardStore } from '../../../stores/dashboard-state';
import type { EventType, Task } from '../../../../js/types';
import { useEventDelete } from '../../../../hooks/events/use-event-delete';
import { useTaskDialogs } from '../../../../hooks/tasks/use-task-dialogs';
import { findTaskInCache } from '../../../../utils/cache-update';
import { ContextMenu, DropdownMenu, Icon, qvPencil, qvTrash } from '../../../../vestrel';
import { itemKind, type AgendaItem } from './agenda';

export interface EventMenuProps {
  menu?: 'context' | 'dropdown';
  event: AgendaItem;
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

/** Edit and Delete for an event or a task deadline, on a right click (or from a button). */
export function EventMenu({ menu = 'context', event, onOpenChange, children }: EventMenuProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const client = useApolloClient();
  const setModal = useDashboardStore((s) => s.setModal);
  const { handleDelete } = useEventDelete();
  const { handleDeleteTask } = useTaskDialogs();
  const deadline = itemKind(event) === 'tasks';

  const edit = () => {
    if (!deadline) return setModal('event', event);
    const space = event.project?.id;
    navigate(`${space ? `/${space}` : ''}/tasks?t=${event.location}`);
  };
  const remove = () => {
    if (!deadline) return handleDelete(event as EventType);
    const task = event.location ? (findTaskInCache(client, event.location) as Task | null) : null;
    handleDeleteTask(task ?? { id: event.location ?? '', name: event.title });
  };

  const Menu = menu === 'context' ? ContextMenu : DropdownMenu;
  const items = (
    <>
      <Menu.Item data-testid="event-menu-edit" onClick={edit}>
        <Icon icon={qvPencil} size="small" />
        {t('general.edit')}
      </Menu.Item>
      <Menu.Item data-testid="event-menu-delete" className="text-red" onClick={remove}>
        <Icon icon={qvTrash} size="small" />
        {t('general.delete')}
      </Menu.Item>
    </>
  );
  if (menu === 'context') {
    return (
      <ContextMenu onOpenChange={onOpenChange}>
        <ContextMenu.Trigger>{children}</ContextMenu.Trigger>
        <ContextMenu.Content>{items}</ContextMenu.Content>
      </ContextMenu>
    );
  }
  return (
    <DropdownMenu onOpenChange={onOpenChange}>
      <DropdownMenu.Trigger>{children}</DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align="end">
        {items}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

export default EventMenu;
