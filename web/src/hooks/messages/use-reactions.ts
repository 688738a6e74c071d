import { useCallback, useRef } from 'react';
import { useMutation } from '@apollo/client/react';
import { DEL_REACTION, SET_REACTION } from '../../js/graphql/messages';
import type { Reaction, User } from '../../js/types';
import { removeReactionCache, updateReactionCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { useCurrentUser } from '../users/use-current-user';

type ReactionLike = Pick<Reaction, 'id' | 'emoji'> & { user?: Pick<User, 'id' | 'firstname' | 'lastname'> | null };

export interface ReactionGroup {
  emoji: string;
  count: number;
  mine: boolean;
  /** The current user's reaction when they reacted, else the first one. */
  reactionId: string;
  names: string[];
}

/** A message's reactions by emoji, in the order each emoji was first given. */
export function groupReactions(reactions: readonly (ReactionLike | null | undefined)[] | null | undefined, me?: string): ReactionGroup[] {
  const groups = new Map<string, ReactionGroup>();
  for (const r of reactions ?? []) {
    if (!r?.emoji) continue;
    const own = !!me && r.user?.id === me;
    const name = [r.user?.firstname, r.user?.lastname].filter(Boolean).join(' ');
    const g = groups.get(r.emoji);
    if (!g) groups.set(r.emoji, { emoji: r.emoji, count: 1, mine: own, reactionId: r.id, names: name ? [name] : [] });
    else {
      g.count += 1;
      if (name) g.names.push(name);
      if (own) Object.assign(g, { mine: true, reactionId: r.id });
    }
  }
  return [...groups.values()];
}

/** Adding and taking back reactions, shown at once and confirmed by the server; both stay the same for the page's life. */
export function useReactions() {
  const { user } = useCurrentUser('cache-only');
  const userRef = useRef(user);
  userRef.current = user;
  const [set] = useMutation(SET_REACTION);
  const [del] = useMutation(DEL_REACTION);
  const setRef = useRef(set);
  setRef.current = set;
  const delRef = useRef(del);
  delRef.current = del;

  const addReaction = useCallback((messageId: string, emoji: string) => {
    const variables = { messageId, emoji };
    void setRef
      .current({
        variables,
        optimisticResponse: optimisticResponses.setReaction(variables, userRef.current) as never,
        update: (cache, { data }) => {
          const r = (data as { setReaction?: Record<string, unknown> } | null | undefined)?.setReaction;
          if (r) updateReactionCache(cache, { ...r, message: r.message ?? { id: messageId } });
        },
      })
      .then(() => track(EventNames.REACTION_ADDED, { messageId, emoji }))
      .catch(() => undefined);
  }, []);

  const removeReaction = useCallback((reactionId: string) => {
    void delRef
      .current({
        variables: { id: reactionId },
        optimisticResponse: optimisticResponses.delReaction({ id: reactionId }) as never,
        update: (cache) => removeReactionCache(cache, reactionId),
      })
      .then(() => track(EventNames.REACTION_REMOVED, { reactionId }))
      .catch(() => undefined);
  }, []);

  return { addReaction, removeReaction };
}

/** A quick reaction or a picker: takes back the current user's reaction with that emoji, else adds it. */
export function toggleReaction(
  groups: readonly ReactionGroup[],
  emoji: string,
  messageId: string,
  { addReaction, removeReaction }: ReturnType<typeof useReactions>,
) {
  const own = groups.find((g) => g.emoji === emoji && g.mine);
  if (own) removeReaction(own.reactionId);
  else addReaction(messageId, emoji);
}
