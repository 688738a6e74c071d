import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_TASKS } from '../../../../js/graphql/lists';
import type { Task } from '../../../../js/types';
import { makeFamilyFilter } from '../../../../hooks/tasks/task-tree';
import { Skeleton } from '../../../../vestrel';
import { stateIcon } from '../StateIconMenu';
import type { MenuItemComponent } from '../menu-item';
import { MenuSearchInput } from '../MenuSearchInput';

export interface ListTasksProps {
  task: Pick<Task, 'id'> & { parentTask?: { id?: string | null } | null; project?: { id?: string | null } | null };
  Item: MenuItemComponent;
  onSelect: (task: Task) => void;
}

const SEARCH_REST_MS = 300;

/**
 * Tasks of the same space to link as parent or child, found by name. The task itself and every task above
 * or below it are never offered, so no link can make a loop.
 */
export function ListTasks({ task, Item, onSelect }: ListTasksProps) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const space = task.project?.id ?? undefined;
  const [text, setText] = useState('');
  const [name, setName] = useState('');
  useEffect(() => {
    const timer = setTimeout(() => setName(text.trim()), SEARCH_REST_MS);
    return () => clearTimeout(timer);
  }, [text]);
  const variables = { project: space, first: 5, ...(name ? { name } : {}) };
  const { data, loading } = useQuery(GET_TASKS, { variables, skip: !space, fetchPolicy: 'cache-and-network' });
  const found = ((data as { getTasksNew?: Task[] | null } | undefined)?.getTasksNew ?? []) as Task[];
  const allowed = useMemo(() => makeFamilyFilter(client, { id: task.id, parentTask: task.parentTask?.id ? { id: task.parentTask.id } : null }), [client, task.id, task.parentTask?.id]);
  const shown = found.filter((x) => x && allowed(x)).slice(0, 4);
  const searching = text.trim() !== name || loading;

  return (
    <>
      <div className="p-1" onClick={(e) => e.stopPropagation()} onPointerDown={(e) => e.stopPropagation()}>
        <MenuSearchInput
          data-testid="task-search"
          placeholder={t('general.search')}
          value={text}
          onChange={(e) => setText(e.target.value)}
        />
      </div>
      {shown.map((x) => (
        <Item key={x.id} className="min-w-0" onClick={() => onSelect(x)}>
          {stateIcon(x.stateProject?.icon ?? 6, 14)}
          <span className="min-w-0 flex-1 truncate">{x.name}</span>
          {x.idCode && <span className="ml-auto text-xs text-tertiaryText">{`#${x.idCode}`}</span>}
        </Item>
      ))}
      {!shown.length && searching && (
        <div data-testid="task-search-placeholder" className="flex flex-col gap-1 p-1">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} className="h-7 w-full" />
          ))}
        </div>
      )}
      {!shown.length && !searching && <div className="px-2.5 py-2 text-sm text-tertiaryText">{t('general.no_results')}</div>}
      {shown.length > 0 && searching && <div className="px-2.5 py-1 text-xs text-tertiaryText">{t('general.loading')}</div>}
    </>
  );
}
