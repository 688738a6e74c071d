import { useQuery } from '@apollo/client/react';
import { GET_RECENT_ACTIVITY } from '../js/graphql/recent-activity';

/** The most recent documents and files of a space, or of all spaces. */
export default function useRecentActivity({ projectId }: { projectId?: string | null } = {}) {
  const { data, loading } = useQuery(GET_RECENT_ACTIVITY, { variables: projectId ? { project: projectId } : {} });
  const activity = data?.getRecentActivity;
  return { docs: activity?.docs?.filter(Boolean) ?? [], files: activity?.files?.filter(Boolean) ?? [], loading };
}
