import { useCallback } from 'react';
import { gql } from '@apollo/client';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_MESSAGE, SET_MESSAGE } from '../../js/graphql/messages';
import { fileData } from '../../js/types/field-lists';
import type { Entity, Message } from '../../js/types';
import { updateMessageCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { useCurrentUser } from '../users/use-current-user';

export interface SetMessageVariables {
  id?: string;
  body?: string;
  project?: string;
  meetingroom?: string;
  privat?: string;
  task?: string;
  type?: string;
  file?: string;
  entities?: Omit<Entity, 'id'>[];
  parentId?: string;
}

const PARENT_MESSAGE = gql`
  fragment ParentMessage on Message {
    id
    author {
      id
      firstname
      lastname
    }
  }
`;

const identify = (client: ReturnType<typeof useApolloClient>, typename: string, id?: string) =>
  id ? (client.cache.identify({ __typename: typename, id }) ?? undefined) : undefined;

/** Sends a message: it shows at once through the optimistic answer and is confirmed (or removed) by the server's. */
export function useMessageCreate() {
  const client = useApolloClient();
  const { user } = useCurrentUser('cache-only');
  const [mutate] = useMutation<{ setMessage: Message }>(SET_MESSAGE);

  const setMessage = useCallback(
    async ({ variables }: { variables: SetMessageVariables }) => {
      const file = variables.file
        ? (client.readFragment({ fragment: fileData, fragmentName: 'fileData', id: identify(client, 'File', variables.file) }) ?? null)
        : null;
      const parent = variables.parentId
        ? (client.readFragment({ fragment: PARENT_MESSAGE, id: identify(client, 'Message', variables.parentId) }) ?? null)
        : undefined;
      const optimistic = optimisticResponses.setMessage({
        ...variables,
        file,
        author: user ?? undefined,
        parent,
      });
      const result = await mutate({
        variables,
        optimisticResponse: optimistic as { setMessage: Message },
        update: (cache, { data }) => {
          if (data?.setMessage) updateMessageCache(cache, data.setMessage, undefined, user?.id);
        },
      });
      track(EventNames.CHAT_MESSAGE_SENT, { ...variables, isThread: !!variables.parentId });
      return result;
    },
    [client, mutate, user],
  );
  return { setMessage };
}

/** Edits a message's body together with its mentions. */
export function useMessageEdit() {
  const [mutate] = useMutation<{ ediMessage: Message }>(EDI_MESSAGE);
  const editMessage = useCallback(
    (message: Message, body: string, entities: Omit<Entity, 'id'>[]) =>
      mutate({
        variables: { id: message.id, body, entities },
        optimisticResponse: {
          ediMessage: { ...message, body, entities: entities.map((e, i) => ({ __typename: 'Entity', id: `${message.id}-e${i}`, ...e })) } as Message,
        },
      }),
    [mutate],
  );
  return { editMessage };
}
