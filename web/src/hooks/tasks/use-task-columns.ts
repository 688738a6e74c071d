import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT, GET_TASKS } from '../../js/graphql/lists';
import type { StateProject, Task } from '../../js/types';
import { buildDueDateColumns, type StateType } from '../../utils/helpers/task-due-date';
import { useParams } from '../use-params-wrapper';
import { buildAssigneeColumns } from './board-rules';
import { boardTasks, useTaskResolvers } from './task-resolvers';

export { createAssigneeKey } from './board-rules';

/**
 * A board's columns under a grouping: the space's states (`section`), the due-date buckets (`duedate`) or
 * one column per set of assignees among the space's recent tasks (`assignee`).
 */
export function useTaskColumns(group: string = 'section', projectId?: string | null, statesProjectId?: string | null) {
  const { category } = useParams();
  const resolvers = useTaskResolvers();
  const states = useQuery<{ getStatesProject?: StateProject[] | null }>(GET_STATES_PROJECT, {
    variables: { project: statesProjectId || projectId || undefined },
  });
  const recent = useQuery<{ getTasksNew?: Task[] | null }>(GET_TASKS, {
    variables: { project: projectId, duedate: 'recently' },
    skip: group !== 'assignee' || !projectId,
  });

  const sectionStates = useMemo(() => states.data?.getStatesProject?.filter(Boolean) ?? [], [states.data]);
  const recentTasks = recent.data?.getTasksNew;
  const hasCategory = !!category;

  const columns = useMemo((): StateType[] => {
    if (group === 'section') return sectionStates;
    if (group === 'duedate') return buildDueDateColumns(hasCategory);
    if (group === 'assignee') return buildAssigneeColumns(boardTasks(recentTasks, resolvers));
    return [];
  }, [group, sectionStates, hasCategory, recentTasks, resolvers]);

  const loading = group === 'section' ? states.loading : group === 'assignee' ? recent.loading : false;
  return { columns, sectionStates, loading, refetchColumns: group === 'section' ? states.refetch : undefined };
}
