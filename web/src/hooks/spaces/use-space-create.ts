import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import type { ApolloCache } from '@apollo/client';
import { gql } from '@apollo/client';
import { SET_PROJECT, type SetProjectVariables } from '../../js/graphql/workspace';
import type { Project } from '../../js/types';
import { updateSpaceCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

const USER_IS_AUTH = gql`
  fragment SpaceMemberIsAuth on User {
    isAuth
  }
`;

/** A new space as the server will answer it, shown until the answer arrives. */
export function optimisticProject(variables: SetProjectVariables, cache?: ApolloCache, now: number = Date.now()): Project {
  const isAuth = (id: string) =>
    cache?.readFragment<{ isAuth?: boolean | null }>({ id: cache.identify({ __typename: 'User', id }), fragment: USER_IS_AUTH })?.isAuth ?? true;
  return {
    __typename: 'Project',
    id: `temp-project-${now}`,
    name: variables.name,
    isPersonal: false,
    logo: variables.logo ?? null,
    color: variables.color ?? null,
    position: 0,
    updated: null,
    unread: 0,
    lastMessage: null,
    createdAt: new Date(now).toISOString(),
    deletedAt: null,
    users: (variables.users ?? []).map((id) => ({ __typename: 'User', id, isAuth: isAuth(id) })),
  };
}

export function useSpaceCreate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(SET_PROJECT);

  const setProject = useCallback(
    async ({ variables, optimisticResponse }: { variables: SetProjectVariables; optimisticResponse?: { setProject: Project } }) => {
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponse ?? { setProject: optimisticProject(variables, client.cache) },
        update: (cache, { data }) => updateSpaceCache(cache, data?.setProject),
      });
      track(EventNames.SPACE_CREATED, { ...variables });
      return result;
    },
    [client, mutate],
  );

  return { setProject, loading };
}
