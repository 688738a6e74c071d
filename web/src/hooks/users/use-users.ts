import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_USERS } from '../../js/graphql/workspace';
import type { User } from '../../js/types';
import { BRAIN_USER, isBrainUser, withAssistant } from './brain-user';
import type { ReadPolicy } from './use-current-user';

export { BRAIN_USER, BRAIN_USER_ID } from './brain-user';

export type UserRef = Partial<User> & { id?: string | null };

/** Builds the resolvers over a member list: a member by id, else the assistant overlaid, else the reference. */
export function makeResolvers(usersMap: ReadonlyMap<string, User>) {
  const resolveUser = (ref: UserRef | null | undefined): User | undefined => {
    if (!ref?.id) return undefined;
    const member = usersMap.get(ref.id);
    if (member) return member;
    if (isBrainUser(ref.id)) return { ...ref, ...BRAIN_USER } as User;
    return ref as User;
  };
  const resolveUsers = (refs: unknown): User[] =>
    Array.isArray(refs) ? refs.map((r) => resolveUser(r as UserRef)).filter((u): u is User => !!u) : [];
  return { resolveUser, resolveUsers };
}

/** The team's members, the built-in assistant always among them. */
export function useUsers({ fetchPolicy = 'cache-first', skip = false }: { fetchPolicy?: ReadPolicy; skip?: boolean } = {}) {
  const { data, loading } = useQuery(GET_USERS, { fetchPolicy, skip });
  const serverUsers = data?.getUsers;
  const users = useMemo(() => withAssistant(serverUsers), [serverUsers]);
  const usersMap = useMemo(() => new Map(users.map((u) => [u.id, u])), [users]);
  const { resolveUser, resolveUsers } = useMemo(() => makeResolvers(usersMap), [usersMap]);
  return { users, usersMap, resolveUser, resolveUsers, loadingUsers: loading };
}
