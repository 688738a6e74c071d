import { useApolloClient, useLazyQuery, useMutation } from "@apollo/client/react";
import { useCallback } from "react";
import { CHECK_EMAIL, LOGOUT } from "../../js/graphql/auth";
import { purgePersistedCache } from "../../utils/data-layer/persistence";
import { authEvents } from "./auth-helpers";

export function useUserAuth() {
  const client = useApolloClient();
  const [sendLogout, { loading: loggingOut }] = useMutation(LOGOUT);
  const [checkEmailLazy, { loading: checking }] = useLazyQuery(CHECK_EMAIL, { fetchPolicy: "network-only" });

  const logout = useCallback(async () => {
    try {
      const result = await sendLogout();
      authEvents.track("auth_logout");
      return result;
    } finally {
      // The signed-out browser keeps nothing of this account, even if the answer failed.
      purgePersistedCache();
    }
  }, [sendLogout]);

  /** The raw answer text of the e-mail check, for the caller to judge. */
  const verifyEmail = useCallback(
    async (email: string) => {
      const result = await client.query({ query: CHECK_EMAIL, variables: { email }, fetchPolicy: "network-only" });
      return (result.data as { checkEmail?: string } | undefined)?.checkEmail;
    },
    [client],
  );

  return { logout, verifyEmail, checkEmailLazy, loading: loggingOut || checking };
}
