import type { ApolloClient } from '@apollo/client';
import { SET_IDBROWSER } from '../../js/graphql/notifications';
import { fetchToken } from '../../utils/startup/firebase';

// The browser's push token for this device, handed to the server that sends the pushes.
export const pushRegistration = {
  fetchToken,
  storeToken: (client: ApolloClient, token: string) => client.mutate({ mutation: SET_IDBROWSER, variables: { token } }),
};
