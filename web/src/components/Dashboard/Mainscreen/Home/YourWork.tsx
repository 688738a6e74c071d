import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { Button, DropdownMenu, Icon, Skeleton, qvBiTaskMono, qvPlus } from '../../../../vestrel';
import { GET_STATES_PROJECT } from '../../../../js/graphql/lists';
import type { Project, StateProject, Task } from '../../../../js/types';
import { useColumnTasks } from '../../../../hooks/tasks/use-column-tasks';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { useTaskUpdate } from '../../../../hooks/tasks/use-task-update';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { rcolor } from '../../../../utils/constants';
import { generateCuid } from '../../../../utils/optimistic/generate-cuid';
import { isDoneIcon } from '../../../basics/menus/StateIconMenu';
import { StateDropdown } from '../../../basics/menus/StateDropdown';
import { DueDateDropdown } from '../../../basics/menus/DueDateDropdown';
import { ListProjects } from '../../../basics/menus/TaskMenu/ListProjects';
import { TaskMenu } from '../../../basics/menus/TaskMenu';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { byDueDate, SPACE_COLOR_FALLBACK } from './home-rules';
import { EmptyState, SectionHeader, pressable } from './parts';

function SpaceMenu({ task, space }: { task: Task; space?: Project }) {
  const { moveProject } = useTaskUpdate();
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>
        <button type="button" data-testid="home-task-space" className="flex w-[90px] shrink-0 items-center gap-1 rounded px-1 text-xs text-secondaryText hover:bg-secondary-hover">
          {space && <SpaceAvatar space={space} size="3xsmall" fallbackColor={SPACE_COLOR_FALLBACK} className="!size-4" />}
          <span className="max-w-[60px] truncate">{space?.name}</span>
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" align="end">
        <ListProjects element={task} Item={DropdownMenu.Item as MenuItemComponent} onClick={(s) => s && void moveProject(task, s)} />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

function TaskRow({ task }: { task: Task }) {
  const setModal = useDashboardStore((s) => s.setModal);
  const { ediTask } = useTaskUpdate();
  const { resolveProject } = useSpaceData();
  const space = resolveProject(task.project);
  // The controls on the row act for themselves; they never open the task.
  const stop = (e: React.SyntheticEvent) => e.stopPropagation();
  const row = (
    <div
      {...pressable(() => setModal('task', { id: task.id }))}
      data-testid="home-task"
      data-task={task.id}
      className="group flex h-9 items-center gap-2 rounded-md px-2 hover:bg-secondary-hover"
    >
      <span onClick={stop} title={task.stateProject?.value ?? undefined} className="flex size-7 shrink-0 items-center justify-center rounded-md group-hover:outline group-hover:outline-1 group-hover:outline-primaryBorder">
        <StateDropdown task={task} edit={({ id, stateProject }) => void ediTask({ variables: { id, stateProject: stateProject.id } })} />
      </span>
      <span id={`text-home-${task.id}`} data-testid="home-task-name" className="min-w-0 flex-1 truncate text-xs">
        {task.name}
      </span>
      <span onClick={stop}>
        <SpaceMenu task={task} space={space} />
      </span>
      <span onClick={stop} className="w-[90px] shrink-0 text-right text-xs">
        <DueDateDropdown variant="tasklist" date={task.deadline ?? null} update={(d) => void ediTask({ variables: { id: task.id, deadline: d ? d.toISOString() : null } })} />
      </span>
    </div>
  );
  return <TaskMenu menu="context" task={task} tag={`text-home-${task.id}`} trigger={row} />;
}

/** The first state of a space, as the board orders them. */
async function firstState(client: ReturnType<typeof useApolloClient>, project: string): Promise<StateProject | undefined> {
  const { data } = await client.query({ query: GET_STATES_PROJECT, variables: { project }, fetchPolicy: 'cache-first' });
  const states = ((data as { getStatesProject?: StateProject[] | null } | undefined)?.getStatesProject ?? []).filter(Boolean);
  return [...states].sort((a, b) => (a.position ?? 0) - (b.position ?? 0))[0];
}

function QuickAdd({ scope, open, setOpen }: { scope?: string; open: boolean; setOpen: (open: boolean) => void }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { user } = useCurrentUser();
  const { personalSpace } = useSpaceData();
  const { setTask } = useTaskCreate();
  const [text, setText] = useState('');
  const input = useRef<HTMLInputElement>(null);

  const create = async () => {
    const name = text.trim();
    const project = scope ?? personalSpace?.id;
    if (!name || !project || !user?.id) return;
    setText('');
    const state = await firstState(client, project);
    const now = Date.now();
    await setTask({
      variables: {
        id: generateCuid(),
        stateProject: state?.id ?? null,
        positionSection: now,
        positionDuedate: now,
        positionAsignee: now,
        name,
        project,
        deadline: new Date(now).toISOString(),
        length: { hours: 0, days: 0, weeks: 0 },
        users: [user.id],
        color: rcolor(),
      },
    }).catch(() => undefined);
  };

  if (!open)
    return (
      <button type="button" data-testid="home-quick-add" className="mt-2 flex items-center gap-1.5 rounded-md px-2 py-1.5 text-xs text-secondaryText hover:bg-secondary-hover" onClick={() => setOpen(true)}>
        <Icon icon={qvPlus} size="xsmall" />
        {t('general.createtask')}
      </button>
    );
  return (
    <div className="mt-2 flex items-center gap-2 px-2">
      <input
        ref={input}
        autoFocus
        data-testid="home-quick-add-input"
        value={text}
        placeholder={t('general.taskname', 'Task name...')}
        className="h-8 min-w-0 flex-1 rounded-md border border-primaryBorder bg-transparent px-2 text-xs outline-none"
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.nativeEvent.isComposing) void create();
          if (e.key === 'Escape') {
            e.stopPropagation();
            setText('');
            setOpen(false);
          }
        }}
      />
      <Button size="small" disabled={!text.trim()} onClick={() => void create()}>
        {t('general.add')}
      </Button>
    </div>
  );
}

/** The user's own open tasks due around now, in the scope. */
export function YourWorkSection({ scope }: { scope?: string }) {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const { tasks, loading, hasMore, loadMore, loadingMore } = useColumnTasks({
    projectId: scope,
    duedate: 'recently',
    assignees: user?.id ? [user.id] : null,
    skip: !user?.id,
  });
  const shown = useMemo(() => byDueDate(tasks.filter((task) => !isDoneIcon(task.stateProject?.icon))), [tasks]);
  const [adding, setAdding] = useState(false);

  return (
    <section data-testid="home-your-work" className="flex min-w-0 flex-col">
      <SectionHeader icon={qvBiTaskMono} title={t('home.your_work', 'Your work')} info={t('home.your_work_info', 'Tasks assigned to you due within the past 7 days and next 7 days')} />
      {(loading || !user) && !shown.length ? (
        <div aria-busy className="flex flex-col gap-2">
          {[0, 1, 2, 3].map((i) => (
            <Skeleton key={i} fullWidth height={28} />
          ))}
        </div>
      ) : shown.length ? (
        <div className="flex max-h-[280px] flex-col overflow-y-auto">
          {shown.map((task) => (
            <TaskRow key={task.id} task={task} />
          ))}
          {hasMore && (
            <button type="button" data-testid="home-load-more" className="py-1.5 text-xs text-secondaryText hover:text-primaryText" onClick={() => void loadMore()}>
              {loadingMore ? t('general.loading', 'Loading...') : t('general.loadmore', 'Load more')}
            </button>
          )}
        </div>
      ) : (
        !adding && <EmptyState testId="home-no-tasks">{t('home.no_tasks', 'No tasks assigned to you')}</EmptyState>
      )}
      <QuickAdd scope={scope} open={adding} setOpen={setAdding} />
    </section>
  );
}
