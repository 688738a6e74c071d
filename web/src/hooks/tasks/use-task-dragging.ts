import { useCallback, useRef } from 'react';
import type { DropResult } from '@hello-pangea/dnd';
import type { EdiTaskVariables } from '../../js/graphql/tasks';
import type { StateProject, Task } from '../../js/types';
import { useTaskBoardStore } from '../../components/stores/task-board-state';
import { localMidnight } from '../../utils/helpers/display-item';
import { calculatePosition, positionKeyFor } from '../../utils/helpers/task-position';
import { useTaskStateUpdate } from './use-task-state-update';
import type { UpdateTaskOptions } from './use-task-update';

type Filters = { group?: string | null };
type UpdateTask = (options: UpdateTaskOptions) => Promise<unknown>;

const DUE_DAYS: Record<string, number> = { overdue: -1, today: 0, next7days: 7, later: 14 };

/** The fields a drop into `column` sets besides the position, by grouping. */
export function dropFields(group: string | null | undefined, column: StateProject, now: Date | number = Date.now()): Omit<EdiTaskVariables, 'id'> {
  if (group === 'duedate') {
    const days = DUE_DAYS[column.value ?? ''];
    return { deadline: days === undefined ? null : localMidnight(days, now).toISOString() };
  }
  if (group === 'assignee') return { users: column.id === 'no-assignees' ? [] : [...(column.ids ?? [])] };
  return { stateProject: column.id };
}

/** The columns in their new order, renumbered 1..n. */
export function reorderColumns<T extends { id: string }>(columns: readonly T[], from: number, to: number): { ids: string[]; positions: number[] } {
  const order = [...columns];
  const [moved] = order.splice(from, 1);
  order.splice(to, 0, moved);
  return { ids: order.map((c) => c.id), positions: order.map((_, i) => i + 1) };
}

/**
 * The handler of every drop on the board: a column moves and every column's position is sent; a task gets
 * its new position under the grouping's key and the destination column's state, due date or assignees.
 * The optimistic answer moves the card at once; a refusal puts it back.
 */
export function useTaskDragging(filters: Filters, columns: readonly StateProject[], _spaceId: string | null | undefined, updateTask: UpdateTask | undefined) {
  const { updateTaskStatesPositions } = useTaskStateUpdate();
  // Read at the moment of the drop, never waiting on a render.
  const latest = useRef({ filters, columns, updateTask });
  latest.current = { filters, columns, updateTask };

  const handleDragEnd = useCallback(
    (result: DropResult) => {
      const { source, destination, type, draggableId } = result;
      const { filters, columns, updateTask } = latest.current;
      if (!destination) return;
      const group = filters.group ?? 'section';

      if (type === 'state') {
        if (group !== 'section' || destination.index === source.index) return;
        const { ids, positions } = reorderColumns(columns, source.index, destination.index);
        void updateTaskStatesPositions(ids, positions);
        return;
      }

      if (destination.droppableId === source.droppableId && destination.index === source.index) return;
      const column = columns.find((c) => c.id === destination.droppableId);
      if (!column || !updateTask) return;
      const shown = useTaskBoardStore.getState().columnTasks[column.id] ?? [];
      let list: readonly Task[] = shown;
      if (destination.droppableId === source.droppableId) {
        list = shown.slice();
        (list as Task[]).splice(source.index, 1);
      }
      const key = positionKeyFor(group);
      const { position, renumbered } = calculatePosition(list, destination.index, key);
      for (const other of renumbered) void updateTask({ variables: { id: other.id, [key]: other.position } });
      void updateTask({ variables: { id: draggableId, [key]: position, ...dropFields(group, column) } });
    },
    [updateTaskStatesPositions],
  );

  return { handleDragEnd };
}
