import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_USER, GET_USER, type EdiUserVariables } from '../../js/graphql/workspace';
import type { User } from '../../js/types';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

/** The cached user overlaid by the changes; a password is sent, never kept. */
export function optimisticEdiUser(cached: User | null | undefined, variables: EdiUserVariables): User {
  const { password: _password, resume: _resume, project: _project, ...changes } = variables;
  const defined = Object.fromEntries(Object.entries(changes).filter(([, v]) => v !== undefined));
  return { ...(cached ?? {}), ...defined, __typename: 'User', id: variables.id } as User;
}

export function useUserUpdate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(EDI_USER);

  const ediUser = useCallback(
    async ({ variables }: { variables: EdiUserVariables }) => {
      const cached = client.cache.readQuery({ query: GET_USER })?.getUser;
      const result = await mutate({
        variables,
        optimisticResponse: cached ? { ediUser: optimisticEdiUser(cached, variables) } : undefined,
        update: (cache, { data }) => {
          if (data?.ediUser) cache.writeQuery({ query: GET_USER, data: { getUser: data.ediUser } });
        },
      });
      track(EventNames.USER_PROFILE_UPDATED, { ...variables });
      return result;
    },
    [client, mutate],
  );

  const updateUser = useCallback((changes: EdiUserVariables) => ediUser({ variables: changes }), [ediUser]);

  return { updateUser, ediUser, loading };
}
