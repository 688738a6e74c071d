import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { SET_PRIVAT } from '../../js/graphql/messages';
import type { Privat } from '../../js/types';
import { updatePrivatCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

export type SetPrivatVariables = { text?: string; email?: string; id?: string };

/** Starts (or finds) a private conversation and posts its first message; the conversation joins the chat list. */
export function usePrivatCreate() {
  const [mutate, { loading }] = useMutation<{ setPrivat?: Privat | null }, SetPrivatVariables>(SET_PRIVAT);

  const setPrivat = useCallback(
    async (variables: SetPrivatVariables) => {
      const result = await mutate({
        variables,
        update: (cache, { data }) => {
          if (data?.setPrivat) updatePrivatCache(cache, data.setPrivat);
        },
      });
      track(EventNames.PRIVAT_SENT, { ...variables });
      return result;
    },
    [mutate],
  );

  return { setPrivat, loading };
}
