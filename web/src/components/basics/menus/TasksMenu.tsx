import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useTaskStateCreate } from '../../../hooks/tasks/use-task-state-create';
import { ContextMenu, DropdownMenu, Icon, qvCirclePlus, qvTask } from '../../../vestrel';
import { useDashboardStore } from '../../stores/dashboard-state';
import type { MenuItemComponent } from './menu-item';

/** The tasks menu's create entries, for a menu of either kind: a new task, and inside a space a new section. */
export function TasksMenuContent({ MenuComponent: Item }: { MenuComponent: MenuItemComponent }) {
  const { t } = useTranslation();
  const { project } = useParams();
  const { addSection } = useTaskStateCreate();
  return (
    <>
      <Item onClick={() => useDashboardStore.getState().setModal('task')}>
        <Icon icon={qvTask} size="small" />
        {t('general.createtask')}
      </Item>
      {project && (
        <Item onClick={addSection}>
          <Icon icon={qvCirclePlus} size="small" />
          {t('general.newsection')}
        </Item>
      )}
    </>
  );
}

/** The tasks page's "+" and right-click menu. */
export function TasksMenu({ menu = 'dropdownmenu', trigger }: { menu?: 'context' | 'dropdownmenu'; trigger: ReactNode }) {
  const Menu = (menu === 'context' ? ContextMenu : DropdownMenu) as typeof DropdownMenu;
  return (
    <Menu>
      <Menu.Trigger>{trigger}</Menu.Trigger>
      <Menu.Content>
        <TasksMenuContent MenuComponent={Menu.Item as MenuItemComponent} />
      </Menu.Content>
    </Menu>
  );
}
