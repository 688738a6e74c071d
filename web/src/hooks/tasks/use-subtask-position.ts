import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { UPDATE_SUBTASK_POSITION } from '../../js/graphql/tasks';

/** Places a subtask among its siblings: its cached `userPosition` changes at once and goes back if the server refuses. */
export function useSubtaskPosition() {
  const [mutate, { loading }] = useMutation(UPDATE_SUBTASK_POSITION, { errorPolicy: 'all' });

  const updateSubtaskPosition = useCallback(
    (task: string, position: number) =>
      mutate({
        variables: { task, position },
        optimisticResponse: { updateSubtaskPosition: true },
        update: (cache, { data }) => {
          if (data?.updateSubtaskPosition) cache.modify({ id: cache.identify({ __typename: 'Task', id: task }), fields: { userPosition: () => position } });
        },
      }),
    [mutate],
  );

  return { updateSubtaskPosition, loading };
}
