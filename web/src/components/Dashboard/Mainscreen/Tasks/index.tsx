import { useTranslation } from 'react-i18next';
import { useDisplay } from '../../../../hooks/use-display';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { Button, Icon, qvBiTask, qvPlus } from '../../../../vestrel';
import { Header } from '../../../basics/Header';
import { DisplayMenu } from '../../../basics/menus/DisplayMenu';
import { TasksMenu } from '../../../basics/menus/TasksMenu';
import { Board } from './Board';

/** The tasks page of a space, of one of its lists, or of all spaces. */
export function Tasks() {
  const { t } = useTranslation();
  const { project } = useParams();
  const { filters, defaultFilters, handleFilter } = useDisplay('task');
  return (
    <TasksMenu
      menu="context"
      trigger={
        <div data-testid="tasks-page" className="flex h-full min-h-0 flex-col">
          <Header icon={qvBiTask} title={t('categories.tasks')} search={filters.search} onSearch={(search) => handleFilter({ ...filters, search })}>
            <TasksMenu
              trigger={
                <Button variant="ghost" size="small" aria-label={t('general.createtask')} data-testid="tasks-new">
                  <Icon icon={qvPlus} size="small" />
                </Button>
              }
            />
            <DisplayMenu type="task" filters={filters} defaultFilters={defaultFilters} handleFilter={handleFilter} />
          </Header>
          {/* A new space starts a new board. */}
          <Board key={project ?? 'overview'} filters={filters} />
        </div>
      }
    />
  );
}

export default Tasks;
