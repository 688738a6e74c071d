import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_USER, GET_USER, type EdiUserVariables } from '../../js/graphql/workspace';
import optimisticResponses, { mergedOver } from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export function useUserUpdate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(EDI_USER);

  const ediUser = useCallback(
    async ({ variables, silentError }: { variables: EdiUserVariables; silentError?: boolean }) => {
      const cached = client.cache.readQuery({ query: GET_USER })?.getUser;
      const result = await mutate({
        variables,
        // A caller that shows the refusal itself keeps the error link's toast away.
        context: silentError ? { silentError: true } : undefined,
        optimisticResponse: cached ? optimisticResponses.ediUser(mergedOver(cached, variables)) : undefined,
        update: (cache, { data }) => {
          if (data?.ediUser) cache.writeQuery({ query: GET_USER, data: { getUser: data.ediUser } });
        },
      });
      track(EventNames.USER_PROFILE_UPDATED, { ...variables });
      return result;
    },
    [client, mutate],
  );

  const updateUser = useCallback(
    (changes: EdiUserVariables, options: { silentError?: boolean } = {}) => ediUser({ variables: changes, ...options }),
    [ediUser],
  );

  return { updateUser, ediUser, loading };
}
