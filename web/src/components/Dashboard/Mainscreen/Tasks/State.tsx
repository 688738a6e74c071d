import { memo, useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import {
  Draggable,
  Droppable,
  type DraggableProvided,
  type DraggableProvidedDragHandleProps,
  type DraggableRubric,
  type DraggableStateSnapshot,
} from '@hello-pangea/dnd';
import { useVirtualizer } from '@tanstack/react-virtual';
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
// Board view: a card's height before it is measured (with the gap below it), and how far beyond the
// scroll area cards are drawn, so that the keyboard's next card is always in the page.
const CARD_ESTIMATE = 118;
const CARD_GAP = 8;
const CARD_OVERSCAN = 6;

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

/** A Board view card placed by the column's virtual list; its element is measured for its real height. */
const VirtualCard = memo(function VirtualCard({
  task,
  index,
  filters,
  start,
  measure,
}: {
  task: TaskRecord;
  index: number;
  filters: FilterType;
  start: number;
  measure: (el: HTMLElement | null) => void;
}) {
  return (
    <Draggable draggableId={task.id} index={index}>
      {(drag, dragSnapshot) => (
        <CardFrame
          provided={drag}
          snapshot={dragSnapshot}
          task={task}
          filters={filters}
          index={index}
          measure={measure}
          style={{ position: 'absolute', top: start, left: 0, width: '100%', paddingBottom: CARD_GAP }}
        />
      )}
    </Draggable>
  );
});

function CardFrame({
  provided,
  snapshot,
  task,
  filters,
  index,
  measure,
  style,
}: {
  provided: DraggableProvided;
  snapshot: DraggableStateSnapshot;
  task: TaskRecord;
  filters: FilterType;
  index?: number;
  measure?: (el: HTMLElement | null) => void;
  style?: CSSProperties;
}) {
  const { innerRef } = provided;
  const ref = useCallback(
    (el: HTMLElement | null) => {
      innerRef(el);
      measure?.(el);
    },
    [innerRef, measure],
  );
  return (
    <div
      ref={ref}
      data-index={index}
      {...provided.draggableProps}
      {...provided.dragHandleProps}
      style={{ ...provided.draggableProps.style, ...style }}
      data-testid="task-draggable"
    >
      <Task task={task} filters={filters} dragging={snapshot.isDragging} />
    </div>
  );
}

/**
 * Board view: the column's cards, drawn only near its scroll area's view. The drag library is told the
 * list is virtual, so the lifted card is a clone that lives on while the original scrolls out of the page.
 */
function VirtualCards({ tasks, filters, scroller, dragging }: { tasks: TaskRecord[]; filters: FilterType; scroller: HTMLDivElement | null; dragging: boolean }) {
  // While a card from elsewhere is over the column, one more slot makes room for it at the end.
  const count = tasks.length + (dragging ? 1 : 0);
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: () => scroller,
    estimateSize: () => CARD_ESTIMATE,
    overscan: CARD_OVERSCAN,
    getItemKey: (i) => tasks[i]?.id ?? `slot-${i}`,
  });
  return (
    <div data-testid="column-cards" className="relative w-full shrink-0" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => {
        const task = tasks[item.index];
        if (!task) return null;
        return <VirtualCard key={task.id} task={task} index={item.index} filters={filters} start={item.start} measure={virtualizer.measureElement} />;
      })}
    </div>
  );
}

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
  // The virtual list needs the scroll area as state: a child's layout runs before its parent's refs are set.
  const [scrollArea, setScrollArea] = useState<HTMLDivElement | null>(null);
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
        <Droppable
          droppableId={column.id}
          type="task"
          mode={grid ? 'virtual' : 'standard'}
          renderClone={grid ? (provided: DraggableProvided, snapshot: DraggableStateSnapshot, rubric: DraggableRubric) => {
            const task = tasks.find((t) => t.id === rubric.draggableId);
            return task ? <CardFrame provided={provided} snapshot={snapshot} task={task} filters={filters} /> : <div ref={provided.innerRef} {...provided.draggableProps} />;
          } : undefined}
        >
          {(drop, snapshot) => (
            <div
              ref={(node) => {
                drop.innerRef(node);
                scroller.current = node;
                if (grid && node) setScrollArea(node);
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
              {grid ? (
                <VirtualCards tasks={tasks} filters={filters} scroller={scrollArea} dragging={snapshot.isUsingPlaceholder} />
              ) : (
                tasks.map((task, index) => <DraggableTask key={task.id} task={task} index={index} filters={filters} />)
              )}
              {!grid && drop.placeholder}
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
