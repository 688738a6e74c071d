import { startTransition, useCallback, useEffect, useRef, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT } from '../../js/graphql/lists';
import type { StateProject, Task } from '../../js/types';
import { yieldToMain } from '../../js/utils';
import type { StateType } from '../../utils/helpers/task-due-date';
import { useParams } from '../use-params-wrapper';
import { computeStates, type BoardFilters } from './board-rules';
import { useListName } from './task-resolvers';
import { useTaskData } from './use-task-data';

// Above this many tasks a recomputation yields to the browser before and after its work.
const LARGE = 200;

interface Inputs {
  tasks: Task[];
  states: StateProject[];
  filtersText: string;
  hasCategory: boolean;
}

interface Computed {
  states: StateType[];
  inputs?: Inputs;
}

const sameInputs = (a: Inputs | undefined, b: Inputs) =>
  !!a && a.tasks === b.tasks && a.states === b.states && a.filtersText === b.filtersText && a.hasCategory === b.hasCategory;

type ListName = ReturnType<typeof useListName>;

const compute = ({ tasks, states, filtersText, hasCategory }: Inputs, listName: ListName) =>
  computeStates(tasks, states, JSON.parse(filtersText), hasCategory, Date.now(), listName);

/**
 * The board's columns with their tasks, from the first page of the route's space and list. When both are
 * cached the columns exist in the first render; later recomputations run in the background.
 */
export function useTaskStatesData(filters: BoardFilters = { group: 'section' }, projectId?: string | null, { skipTasks }: { skipTasks?: boolean } = {}) {
  const { project: routeProject, category, id } = useParams();
  const listId = category === 'tasks' ? id : undefined;
  const listName = useListName();
  const { tasks, tasksData, tasksLoading, tasksError, refetchTasks } = useTaskData({ projectId: routeProject, listId, first: 10, skipTasks });
  const statesQuery = useQuery<{ getStatesProject?: StateProject[] | null }>(GET_STATES_PROJECT, {
    variables: { project: projectId || routeProject },
  });
  const projectStates = statesQuery.data?.getStatesProject ?? undefined;

  const filtersText = JSON.stringify({ group: 'section', ...filters });
  const hasCategory = !!category;
  const tasksReady = tasksData !== undefined || !!skipTasks;
  const inputs: Inputs | undefined = tasksReady && projectStates ? { tasks, states: projectStates, filtersText, hasCategory } : undefined;

  const [computed, setComputed] = useState<Computed | undefined>(() => (inputs ? { states: compute(inputs, listName), inputs } : undefined));
  const generation = useRef(0);

  useEffect(() => {
    if (!inputs || sameInputs(computed?.inputs, inputs)) return;
    const run = ++generation.current;
    if (!computed) {
      setComputed({ states: compute(inputs, listName), inputs });
      return;
    }
    const large = inputs.tasks.length > LARGE;
    void (async () => {
      if (large) await yieldToMain();
      if (run !== generation.current) return;
      const states = compute(inputs, listName);
      if (large) await yieldToMain();
      if (run !== generation.current) return;
      startTransition(() => setComputed({ states, inputs }));
    })();
    // `inputs` is rebuilt each render; these are what it is made of.
  }, [tasks, projectStates, filtersText, hasCategory, tasksReady]);

  const setStates = useCallback((next: StateType[] | ((previous: StateType[]) => StateType[])) => {
    generation.current++;
    setComputed((c) => ({ states: typeof next === 'function' ? next(c?.states ?? []) : next, inputs: c?.inputs }));
  }, []);

  const refetchStates = statesQuery.refetch;
  const refetch = useCallback(() => Promise.all([refetchTasks(), refetchStates()]), [refetchTasks, refetchStates]);

  return {
    states: computed?.states ?? [],
    tasks,
    projectStates: projectStates ?? [],
    loading: tasksLoading || statesQuery.loading,
    error: tasksError ?? statesQuery.error,
    refetch,
    setStates,
  };
}
