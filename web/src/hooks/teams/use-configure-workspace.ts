import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { CONFIGURE_WORKSPACE, GET_TEAM, type TeamOnboardingInput } from '../../js/graphql/workspace';
import type { Team } from '../../js/types';

/** The cached current team with new onboarding answers, as the server will answer. */
export function optimisticConfigureWorkspace(current: Team | null | undefined, teamId: string, onboarding: TeamOnboardingInput): Team {
  return {
    ...(current ?? {}),
    __typename: 'Team',
    id: teamId,
    onboarding: {
      createdAt: null,
      updatedAt: null,
      ...(current?.onboarding ?? {}),
      ...onboarding,
    },
  };
}

/** Stores the team's first-run answers; resolves once the server has answered. */
export function useConfigureWorkspace() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(CONFIGURE_WORKSPACE);

  const configureWorkspace = useCallback(
    async (teamId: string, onboarding: TeamOnboardingInput) => {
      const current = client.cache.readQuery({ query: GET_TEAM })?.getTeam;
      const result = await mutate({
        variables: { team: teamId, onboarding },
        optimisticResponse: current ? { configureWorkspace: optimisticConfigureWorkspace(current, teamId, onboarding) } : undefined,
        update: (cache, { data }) => {
          if (data?.configureWorkspace) cache.writeQuery({ query: GET_TEAM, data: { getTeam: data.configureWorkspace } });
        },
      });
      return result.data?.configureWorkspace ?? null;
    },
    [client, mutate],
  );

  return { configureWorkspace, loading };
}
