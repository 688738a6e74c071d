import type { ApolloClient } from '@apollo/client';
import type { EventType, User } from '../../js/types';
import { findUserInCache } from '../../utils/cache-update';

type Ref = { __typename: 'User'; id: string };

/** Ids as user references, the shape the events' lists are cached in. */
export const userRefs = (ids: readonly string[] | null | undefined): Ref[] => (ids ?? []).map((id) => ({ __typename: 'User', id }));

/** Ids as the cached member records, or plain references where the cache has none. */
export function cachedUsers(client: ApolloClient, ids: readonly string[]): Ref[] {
  return ids.map((id) => ({ __typename: 'User', ...(findUserInCache(client, id) ?? {}), id }));
}

const idsOf = (list: readonly (Pick<User, 'id'> | null)[] | null | undefined): string[] =>
  (list ?? []).flatMap((u) => (u?.id ? [u.id] : []));

export type Reply = 'author' | 'accepted' | 'invited' | 'rejected' | null;

/** Where the user stands on an event. */
export function replyOf(event: Pick<EventType, 'author' | 'usersInvited' | 'usersAccepted' | 'usersRejected'>, userId: string | null | undefined): Reply {
  if (!userId) return null;
  if (event.author?.id === userId) return 'author';
  if (idsOf(event.usersAccepted).includes(userId)) return 'accepted';
  if (idsOf(event.usersInvited).includes(userId)) return 'invited';
  if (idsOf(event.usersRejected).includes(userId)) return 'rejected';
  return null;
}

/**
 * The lists after the user answers: out of `invited`, into `accepted` (accepting) or `rejected` (declining) and out
 * of the other; each list holds a member once.
 */
export function replyLists(event: Pick<EventType, 'usersInvited' | 'usersAccepted' | 'usersRejected'>, userId: string, accept: boolean) {
  const without = (list: string[]) => list.filter((id) => id !== userId);
  const accepted = without(idsOf(event.usersAccepted));
  const rejected = without(idsOf(event.usersRejected));
  return {
    invited: without(idsOf(event.usersInvited)),
    accepted: accept ? [...accepted, userId] : accepted,
    rejected: accept ? rejected : [...rejected, userId],
  };
}

/** The lists after the user leaves the event: named in none of them. */
export function leaveLists(event: Pick<EventType, 'usersInvited' | 'usersAccepted' | 'usersRejected'>, userId: string) {
  const without = (list: readonly (Pick<User, 'id'> | null)[] | null | undefined) => idsOf(list).filter((id) => id !== userId);
  return { invited: without(event.usersInvited), accepted: without(event.usersAccepted), rejected: without(event.usersRejected) };
}

export { idsOf };
