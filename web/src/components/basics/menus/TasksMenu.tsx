import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useTaskStateCreate } from '../../../hooks/tasks/use-task-state-create';
import { ContextMenu, DropdownMenu, Icon, qvCirclePlus, qvTask } from '../../../vestrel';
import { useDashboardStore } from '../../stores/dashboard-state';

/** The tasks page's "+" and right-click menu: a new task, and inside a space a new section. */
export function TasksMenu({ menu = 'dropdownmenu', trigger }: { menu?: 'context' | 'dropdownmenu'; trigger: ReactNode }) {
  const { t } = useTranslation();
  const { project } = useParams();
  const { addSection } = useTaskStateCreate();
  const Menu = (menu === 'context' ? ContextMenu : DropdownMenu) as typeof DropdownMenu;
  return (
    <Menu>
      <Menu.Trigger>{trigger}</Menu.Trigger>
      <Menu.Content>
        <Menu.Item onClick={() => useDashboardStore.getState().setModal('task')}>
          <Icon icon={qvTask} size="small" />
          {t('general.createtask')}
        </Menu.Item>
        {project && (
          <Menu.Item onClick={addSection}>
            <Icon icon={qvCirclePlus} size="small" />
            {t('general.newsection')}
          </Menu.Item>
        )}
      </Menu.Content>
    </Menu>
  );
}
