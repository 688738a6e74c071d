import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_PROJECTS } from '../../js/graphql/spaces';
import type { Project, User } from '../../js/types';
import { useCurrentUser } from '../users/use-current-user';
import { useUsers } from '../users/use-users';
import { sortProjects } from './sort-projects';

export type ProjectRef = Partial<Project> & { id?: string | null };

/** The user's spaces in order, each member resolved through the member list. */
export function useSpaceData({ projectId, skip = false }: { projectId?: string; skip?: boolean } = {}) {
  const { data, loading } = useQuery(GET_PROJECTS, { fetchPolicy: 'cache-first' });
  const { user } = useCurrentUser(skip ? 'cache-only' : 'cache-first');
  const { usersMap } = useUsers({ skip });
  const raw = (data as { getProjects?: Project[] | null } | undefined)?.getProjects ?? undefined;

  const resolved = useMemo(() => {
    if (!raw || skip) return raw;
    const resolveMember = (u: User) => {
      const member = usersMap.get(u.id);
      return member ? { ...u, ...member } : u;
    };
    return raw.filter(Boolean).map((p) => ({ ...p, users: (p.users ?? []).filter(Boolean).map(resolveMember) }));
  }, [raw, usersMap, skip]);

  const spaces = useMemo(() => {
    if (skip || !resolved || !user?.id) return undefined;
    return sortProjects(resolved.filter((p) => p.users?.some((u) => u.id === user.id)));
  }, [resolved, user?.id, skip]);

  const space = skip ? raw?.find((p) => p?.id === projectId) : spaces?.find((p) => p.id === projectId);
  const personalSpace = spaces?.find((p) => p.isPersonal);

  const resolveProject = useCallback(
    (ref: ProjectRef | null | undefined): Project | undefined => {
      if (!ref?.id) return undefined;
      return resolved?.find((p) => p.id === ref.id) ?? (ref as Project);
    },
    [resolved],
  );

  return { spaces, space, personalSpace, resolveProject, loading };
}
