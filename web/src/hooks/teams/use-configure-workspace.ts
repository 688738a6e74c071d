import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { CONFIGURE_WORKSPACE, GET_TEAM, type TeamOnboardingInput } from '../../js/graphql/workspace';
import optimisticResponses, { mergedOver } from '../../utils/optimistic';

/** Stores the team's first-run answers; resolves once the server has answered. */
export function useConfigureWorkspace() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(CONFIGURE_WORKSPACE);

  const configureWorkspace = useCallback(
    async (teamId: string, onboarding: TeamOnboardingInput) => {
      const current = client.cache.readQuery({ query: GET_TEAM })?.getTeam;
      const result = await mutate({
        variables: { team: teamId, onboarding },
        // The current team, its onboarding answers overlaid by the new ones.
        optimisticResponse: current
          ? optimisticResponses.configureWorkspace(mergedOver(current, { team: teamId, onboarding: mergedOver(current.onboarding, onboarding) }))
          : undefined,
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
