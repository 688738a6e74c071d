import { useCallback, useMemo } from 'react';
import { useMutation } from '@apollo/client/react';
import { INITIATE_MEETINGROOM } from '../../../../../js/graphql/meetings';
import type { Meetingroom } from '../../../../../js/types';
import { updateMeetingroomCache } from '../../../../../utils/cache-update';
import optimisticResponses, { generateCuid } from '../../../../../utils/optimistic';
import { EventNames } from '../../../../../utils/tracking/event-names';
import { track } from '../../../../../utils/tracking/tracker';
import { useParams } from '../../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../../hooks/spaces/use-space-data';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';

export interface InitiateMeetingroomVariables {
  id: string;
  project: string;
}

/** Instant meetings: a new meeting room in the space of the route, or the user's personal space. */
export function useEventMeeting() {
  const { project } = useParams();
  const { personalSpace } = useSpaceData();
  const { user } = useCurrentUser();
  const author = useMemo(() => (user ? { __typename: 'User', id: user.id, firstname: user.firstname } : null), [user]);
  const [mutate, { loading }] = useMutation<{ initiateMeetingroom: Meetingroom | null }>(INITIATE_MEETINGROOM);

  const initiateMeetingRoom = useCallback(
    async (variables: InitiateMeetingroomVariables) => {
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponses.initiateMeetingroom({ ...variables, author }) as { initiateMeetingroom: Meetingroom },
        update: (cache, { data }) => data?.initiateMeetingroom && updateMeetingroomCache(cache, data.initiateMeetingroom),
      });
      track(EventNames.MEETING_INITIATED, { ...variables });
      return result.data?.initiateMeetingroom ?? null;
    },
    [mutate, author],
  );

  /** Makes the room's id here and answers it at once; the server creates the room meanwhile. */
  const joinMeeting = useCallback((): string | undefined => {
    const space = project ?? personalSpace?.id;
    if (!space) return undefined;
    const id = generateCuid();
    initiateMeetingRoom({ id, project: space }).catch((error) => console.error('Creating the meeting room failed', error));
    return id;
  }, [project, personalSpace?.id, initiateMeetingRoom]);

  return { initiateMeetingRoom, joinMeeting, loading };
}
