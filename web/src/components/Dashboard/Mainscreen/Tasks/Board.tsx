import { useEffect, useMemo } from 'react';
import { DragDropContext, Draggable, Droppable } from '@hello-pangea/dnd';
import type { FilterType } from '../../../../hooks/use-display';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useTaskResolvers } from '../../../../hooks/tasks/task-resolvers';
import { useTaskColumns } from '../../../../hooks/tasks/use-task-columns';
import { useTaskDragging } from '../../../../hooks/tasks/use-task-dragging';
import { useTaskUpdate } from '../../../../hooks/tasks/use-task-update';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { useParams } from '../../../../hooks/use-params-wrapper';
import type { Project, Team } from '../../../../js/types';
import { resolveDoneState } from '../../../../utils/helpers/task-states';
import { cn, Skeleton } from '../../../../vestrel';
import { PERSONAL_BOARD, useCollapsedColumnsStore } from '../../../stores/collapsed-columns-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useTaskBoardStore } from '../../../stores/task-board-state';
import { QuickSection } from './QuickSection';
import { State } from './State';
import { TasksBulkActions } from './TasksBulkActions';

function PlaceholderColumns({ grid }: { grid: boolean }) {
  return (
    <div data-testid="board-placeholder" className={cn('flex gap-3', grid ? 'flex-row' : 'flex-col')}>
      {[0, 1, 2].map((c) => (
        <div key={c} className={cn('flex flex-col gap-2', grid ? 'w-[270px]' : 'w-full')}>
          <Skeleton width={140} height={18} />
          {[0, 1, 2, 3].map((r) => (
            <Skeleton key={r} height={grid ? 96 : 36} className="w-full" />
          ))}
        </div>
      ))}
    </div>
  );
}

/** The board: columns by state, due date or assignee, side by side (Board view) or stacked (List view). */
export function Board({ filters }: { filters: FilterType }) {
  const { project, category, id } = useParams();
  const listId = category === 'tasks' ? id : undefined;
  const group = filters.group ?? 'section';
  const grid = !!filters.grid;
  const allSpaces = !project;
  const { spaces, personalSpace } = useSpaceData();
  const { team } = useTeamCurrent();
  const { columns, sectionStates, loading } = useTaskColumns(group, project, project ?? personalSpace?.id);
  const { updateTask, moveProject } = useTaskUpdate();
  const setModal = useDashboardStore((s) => s.setModal);
  const resolvers = useTaskResolvers();
  const { handleDragEnd } = useTaskDragging(filters, columns, project, updateTask);
  const board = project ?? PERSONAL_BOARD;
  const collapsedIds = useCollapsedColumnsStore((s) => s.collapsedByProject[board]);
  const finishing = resolveDoneState(sectionStates)?.id;

  const spacesMap = useMemo(() => Object.fromEntries((spaces ?? []).map((s) => [s.id, s])) as Record<string, Project>, [spaces]);
  useEffect(() => {
    useTaskBoardStore.getState().hydrate({
      spacesMap,
      team: team as Team,
      projectStates: columns,
      sectionStates,
      projectId: project ?? '',
      setModal,
      updateTask,
      moveProject,
    });
  }, [spacesMap, team, columns, sectionStates, project, setModal, updateTask, moveProject]);

  // A new selection for each space, list and view; none once the board is gone.
  useEffect(() => {
    useTaskBoardStore.getState().hydrate({ selectedTaskById: {} });
    return () => useTaskBoardStore.getState().clearTaskSelection();
  }, [project, listId, grid]);

  const byState = group === 'section';
  return (
    <div data-testid="board" data-view={grid ? 'board' : 'list'} data-group={group} className={cn('min-h-0 flex-1', grid ? 'overflow-x-auto overflow-y-hidden' : 'overflow-y-auto')}>
      {loading && columns.length === 0 ? (
        <div className="p-4">
          <PlaceholderColumns grid={grid} />
        </div>
      ) : (
        <DragDropContext onDragEnd={handleDragEnd}>
          <Droppable droppableId="board" type="state" direction={grid ? 'horizontal' : 'vertical'} isDropDisabled={!byState}>
            {(drop) => (
              <div
                ref={drop.innerRef}
                {...drop.droppableProps}
                className={cn('flex p-4', grid ? 'h-full w-max flex-row items-start gap-3' : 'flex-col gap-4')}
              >
                {columns.map((column, index) => (
                  <Draggable key={column.id} draggableId={`state-${column.id}`} index={index} isDragDisabled={!byState}>
                    {(drag) => (
                      <div ref={drag.innerRef} {...drag.draggableProps} className={cn(grid && 'h-full')}>
                        <State
                          column={column}
                          filters={filters}
                          projectId={project}
                          listId={listId}
                          allSpaces={allSpaces}
                          resolvers={resolvers}
                          collapsed={!!collapsedIds?.has(column.id)}
                          finishing={byState && column.id === finishing}
                          dragHandle={drag.dragHandleProps}
                        />
                      </div>
                    )}
                  </Draggable>
                ))}
                {drop.placeholder}
                {byState && !allSpaces && <QuickSection grid={grid} />}
              </div>
            )}
          </Droppable>
        </DragDropContext>
      )}
      {!grid && <TasksBulkActions projectId={project} />}
    </div>
  );
}
