import { useMutation } from "@apollo/client/react";
import { useCallback } from "react";
import { useNavigate } from "react-router";
import { REMOVE_ACCOUNT } from "../../js/graphql/auth";
import { purgePersistedCache } from "../../utils/data-layer/persistence";
import { authPage } from "./auth-helpers";

export function useUserDelete() {
  const navigate = useNavigate();
  const [send, { loading, error }] = useMutation(REMOVE_ACCOUNT);

  const removeAccount = useCallback(async () => {
    const result = await send();
    purgePersistedCache();
    // The signed-out start applies from a fresh page.
    navigate("/");
    authPage.reload();
    return result;
  }, [navigate, send]);

  return { removeAccount, loading, error };
}
