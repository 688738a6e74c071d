import { memo, useEffect, useRef, useState } from 'react';
import { Draggable, Droppable, type DraggableProvidedDragHandleProps } from '@hello-pangea/dnd';
import { useTranslation } from 'react-i18next';
import type { FilterType } from '../../../../hooks/use-display';
import { useColumnTasks, type TaskResolvers } from '../../../../hooks/tasks/use-column-tasks';
import type { StateProject, Task as TaskRecord } from '../../../../js/types';
import { Button, cn, Skeleton } from '../../../../vestrel';
import { useTaskBoardStore } from '../../../stores/task-board-state';
import { QuickTask } from './QuickTask';
import { CollapsedState, StateHeader, useColumnName } from './StateHeader';
import { Task } from './Task';

// A column starts its query this close to the viewport.
const ACTIVATE_MARGIN = '300px';
// The next page loads when the scroll area's bottom is this close.
const LOAD_DISTANCE = 200;

/** What a column's query asks the server for under each grouping. */
export function getColumnVariables(group: string, column: Pick<StateProject, 'id' | 'value' | 'ids'>) {
  if (group === 'duedate') return { duedate: column.value ?? undefined };
  if (group === 'assignee') return { assignees: column.ids ?? [] };
  return { stateProject: column.id };
}

/** The picture of an empty column: by its position, the fifth for any later one. */
export const emptyImage = (position: number | null | undefined) => `/images/collages/StateTask${position && position > 0 && position < 5 ? position : 5}.svg`;

function Placeholders({ grid, count, stagger = false }: { grid: boolean; count: number; stagger?: boolean }) {
  return (
    <>
      {Array.from({ length: count }, (_, i) => (
        <Skeleton
          key={i}
          data-testid="task-placeholder"
          height={grid ? 96 : 36}
          className={cn('w-full shrink-0', grid ? 'rounded-lg' : 'rounded-sm')}
          style={stagger ? { animationDelay: `${i * 75}ms` } : undefined}
        />
      ))}
    </>
  );
}

/** A task the column lets drag; drawn again only when the task, its place or the filters change. */
const DraggableTask = memo(function DraggableTask({ task, index, filters }: { task: TaskRecord; index: number; filters: FilterType }) {
  return (
    <Draggable draggableId={task.id} index={index}>
      {(drag, dragSnapshot) => (
        <div ref={drag.innerRef} {...drag.draggableProps} {...drag.dragHandleProps} data-testid="task-draggable">
          <Task task={task} filters={filters} dragging={dragSnapshot.isDragging} />
        </div>
      )}
    </Draggable>
  );
});

export interface StateProps {
  column: StateProject;
  filters: FilterType;
  projectId?: string | null;
  listId?: string | null;
  allSpaces: boolean;
  resolvers: TaskResolvers;
  collapsed: boolean;
  /** The space's finishing column: green while a task is dragged over it. */
  finishing: boolean;
  dragHandle?: DraggableProvidedDragHandleProps | null;
}

/** One column: its header, its tasks (each draggable), paging and quick creation. */
export const State = memo(function State({ column, filters, projectId, listId, allSpaces, resolvers, collapsed, finishing, dragHandle }: StateProps) {
  const { t } = useTranslation();
  const group = filters.group ?? 'section';
  const grid = !!filters.grid;
  const element = useRef<HTMLDivElement>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const [active, setActive] = useState(false);
  const [folded, setFolded] = useState(false);
  const [quickOpen, setQuickOpen] = useState(false);
  const name = useColumnName(column, group, allSpaces);
  const shut = grid && collapsed;

  // One-way: once near the viewport, the column keeps its query.
  useEffect(() => {
    if (active || shut || !element.current) return;
    if (typeof IntersectionObserver === 'undefined') {
      setActive(true);
      return;
    }
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((e) => e.isIntersecting)) {
        setActive(true);
        observer.disconnect();
      }
    }, { rootMargin: ACTIVATE_MARGIN });
    observer.observe(element.current);
    return () => observer.disconnect();
  }, [active, shut]);

  const { tasks, rawTasks, loading, loadingMore, hasMore, loadMore } = useColumnTasks({
    projectId,
    ...getColumnVariables(group, column),
    listId,
    filters,
    skip: !active || shut,
    resolvers,
  });

  // The drop handler and quick creation read the shown tasks from the store at the moment of use.
  useEffect(() => {
    useTaskBoardStore.getState().columnTasks[column.id] = tasks;
  }, [column.id, tasks]);
  useEffect(() => {
    useTaskBoardStore.getState().updateColumnSubtaskCounts(column.id, rawTasks);
  }, [column.id, rawTasks]);
  useEffect(
    () => () => {
      const store = useTaskBoardStore.getState();
      delete store.columnTasks[column.id];
      store.updateColumnSubtaskCounts(column.id, []);
    },
    [column.id],
  );

  // A List view column unfolds by itself once it has tasks.
  const hasTasks = tasks.length > 0;
  useEffect(() => {
    if (hasTasks) setFolded(false);
  }, [hasTasks]);

  // Board view: the next page when the bottom comes near, checked once per frame.
  const more = useRef({ hasMore, loading, loadingMore, loadMore });
  more.current = { hasMore, loading, loadingMore, loadMore };
  useEffect(() => {
    const area = scroller.current;
    if (!grid || shut || !area) return;
    let frame = 0;
    const onScroll = () => {
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        const m = more.current;
        if (!m.hasMore || m.loading || m.loadingMore) return;
        if (area.scrollHeight - area.scrollTop - area.clientHeight < LOAD_DISTANCE) void m.loadMore();
      });
    };
    area.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      area.removeEventListener('scroll', onScroll);
      if (frame) cancelAnimationFrame(frame);
    };
  }, [grid, shut]);

  if (shut) {
    return (
      <div ref={element} data-testid="column" data-column={column.id} data-name={name} className="h-full shrink-0" {...(dragHandle ?? {})}>
        <CollapsedState column={column} filters={filters} count={tasks.length} allSpaces={allSpaces} />
      </div>
    );
  }

  const waiting = !hasTasks && (loading || !active);
  return (
    <div
      ref={element}
      data-testid="column"
      data-column={column.id}
      data-name={name}
      className={cn('@container flex min-h-0 flex-col', grid ? 'h-full w-[270px] shrink-0 rounded-lg bg-secondary/50' : 'w-full')}
    >
      <StateHeader
        column={column}
        filters={filters}
        count={tasks.length}
        allSpaces={allSpaces}
        folded={folded}
        onFold={() => setFolded((f) => !f)}
        onQuickTask={() => setQuickOpen(true)}
        dragHandle={dragHandle}
      />
      {!folded && (
        <Droppable droppableId={column.id} type="task">
          {(drop, snapshot) => (
            <div
              ref={(node) => {
                drop.innerRef(node);
                scroller.current = node;
              }}
              {...drop.droppableProps}
              data-testid="column-tasks"
              data-over={snapshot.isDraggingOver ? (finishing ? 'finishing' : 'other') : undefined}
              className={cn(
                'flex min-h-[48px] flex-col rounded-lg transition-colors',
                grid ? 'flex-1 gap-2 overflow-y-auto px-2 pb-2' : '',
                snapshot.isDraggingOver && (finishing ? 'bg-green/15' : 'bg-hover'),
              )}
            >
              {waiting && <Placeholders grid={grid} count={5} stagger />}
              {!waiting && !hasTasks && !snapshot.isDraggingOver && (
                <div data-testid="column-empty" className="flex flex-col items-center gap-2 py-4 text-center text-xs text-tertiaryText">
                  <img src={emptyImage(column.position)} alt="" className="h-16" />
                  {t('taskmanagement.emptystate', { state: name })}
                </div>
              )}
              {tasks.map((task, index) => (
                <DraggableTask key={task.id} task={task} index={index} filters={filters} />
              ))}
              {drop.placeholder}
              {loadingMore && <Placeholders grid={grid} count={3} />}
              {!grid && hasMore && !loadingMore && (
                <Button variant="ghost" size="small" className="self-start" onClick={() => void loadMore()}>
                  {t('general.loadmore')}
                </Button>
              )}
              <div className={cn(grid ? 'pt-1' : 'py-1')}>
                <QuickTask column={column} group={group} open={quickOpen} setOpen={setQuickOpen} />
              </div>
            </div>
          )}
        </Droppable>
      )}
    </div>
  );
});
