import { useApolloClient } from "@apollo/client/react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import {
  CHECK_EMAIL,
  EDI_USER_BASIC,
  FORGOT_PASSWORD,
  JOIN_PROJECT,
  LOGIN,
  RESEND_EMAIL,
  SET_USER_BASIC,
  UPDATE_PASSWORD,
  VERIFY_ACCOUNT,
  VERIFY_ACCOUNT_CODE,
} from "../../js/graphql/auth";
import { validateEmail } from "../../js/utils";
import { trackReditus } from "../../utils/analytics/affiliate";
import { getCookie } from "../../utils/cookies";
import { apiUrl } from "../../utils/data-layer/config";
import { detectPlatform } from "../../utils/platform";
import { useParams } from "../use-params-wrapper";
import {
  NO_ERRORS,
  authEvents,
  authPage,
  authToast,
  compactEmail,
  encodeOAuthState,
  firstErrorMessage,
  hasGraphqlErrors,
  isFreeEmailAnswer,
  landingUrl,
  queryRecord,
  redirectPath,
  splitFullName,
  type AuthFieldErrors,
  type VerificationResult,
} from "./auth-helpers";

type SessionUser = { id: string; email?: string | null; team?: { url?: string | null } | null };
type SessionPayload = { token?: string | null; user?: SessionUser | null } | null | undefined;

const UNEXPECTED = "An unexpected error occurred";

export function useAuthentification() {
  const client = useApolloClient();
  const navigate = useNavigate();
  const location = useLocation();
  const params = useParams();
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<AuthFieldErrors>(NO_ERRORS);
  const [checkingEmail, setCheckingEmail] = useState(false);
  const signingUp = useRef(false);
  const joined = useRef(false);

  const preCreatedUser = params.user;
  const project = params.project;
  const invited = params.invited;
  const search = location.search;
  const query = useMemo(() => queryRecord(search), [search]);

  /** After the server has signed the user in: the phone hand-off, else a full page load. */
  const land = useCallback(
    (token: string | null | undefined, user: SessionUser | null | undefined, email: string) => {
      if (detectPlatform() !== "desktop") {
        navigate(redirectPath(token ?? "", email, search));
        return;
      }
      authPage.assign(landingUrl({ ...window.location, search }, user?.team?.url));
    },
    [navigate, search],
  );

  const verifyEmail = useCallback(
    async (address: string): Promise<string | false> => {
      const email = compactEmail(address);
      setError((e) => ({ ...e, email: false }));
      if (!email) return "Email cannot be empty";
      if (!validateEmail(email)) return "Email invalid";
      setCheckingEmail(true);
      try {
        const result = await client.query({ query: CHECK_EMAIL, variables: { email }, fetchPolicy: "network-only" });
        const answer = (result.data as { checkEmail?: unknown } | undefined)?.checkEmail;
        return isFreeEmailAnswer(answer) ? false : "Email already in use";
      } catch {
        return "Error checking email";
      } finally {
        setCheckingEmail(false);
      }
    },
    [client],
  );

  const signIn = useCallback(
    async (email: string, password: string): Promise<void> => {
      authEvents.track("auth_login_attempted", { email });
      if (!email) return setError((e) => ({ ...e, email: "Email cannot be empty" }));
      if (!validateEmail(email)) return setError((e) => ({ ...e, email: "Email invalid" }));
      if (!password) return setError((e) => ({ ...e, password: "Password cannot be empty" }));
      setError(NO_ERRORS);
      setLoading(true);
      try {
        const result = await client.mutate({ mutation: LOGIN, variables: { email, password, project }, errorPolicy: "all" });
        setLoading(false);
        if (hasGraphqlErrors(result.error)) {
          const message = firstErrorMessage(result.error) ?? "";
          if (message.includes("No such user found")) setError((e) => ({ ...e, email: "Invalid email" }));
          else setError((e) => ({ ...e, password: "Invalid password" }));
          return;
        }
        const login = (result.data as { login?: SessionPayload } | undefined)?.login;
        if (login) land(login.token, login.user, email);
      } catch {
        setLoading(false);
        setError((e) => ({ ...e, password: UNEXPECTED }));
      }
    },
    [client, land, project],
  );

  const signUp = useCallback(
    async (email: string, password: string, fullname: string): Promise<void> => {
      authEvents.track("auth_signup_started", { email });
      const emailError = preCreatedUser ? false : await verifyEmail(email);
      if (emailError || !password || !fullname) {
        setError({
          email: emailError || (!email ? "Email cannot be empty" : false),
          password: password ? false : "Password cannot be empty",
          fullname: fullname ? false : "Full name cannot be empty",
          confirm: false,
        });
        return;
      }
      setError(NO_ERRORS);
      if (signingUp.current) {
        authToast("info", "Processing", " your application.");
        return;
      }
      signingUp.current = true;
      setLoading(true);
      const { firstname, lastname } = splitFullName(fullname);
      try {
        if (preCreatedUser) {
          const result = await client.mutate({
            mutation: EDI_USER_BASIC,
            // The invitation mail's token: only its holder completes the invited account.
            variables: { id: preCreatedUser, firstname, lastname, email, password, token: query.token },
            errorPolicy: "all",
          });
          setLoading(false);
          if (hasGraphqlErrors(result.error)) {
            setError((e) => ({ ...e, confirm: firstErrorMessage(result.error) || "Error creating account" }));
            return;
          }
          const done = (result.data as { ediUserBasic?: SessionPayload } | undefined)?.ediUserBasic;
          if (done?.user) {
            authEvents.track("auth_signup_completed", { userId: done.user.id });
            trackReditus("conversion", { email });
            authEvents.signupEvent("userCreated", { id: done.user.id, email });
            authPage.assign(landingUrl({ ...window.location, search }, done.user.team?.url));
          }
          return;
        }
        const result = await client.mutate({
          mutation: SET_USER_BASIC,
          variables: { firstname, lastname, email, password, project, invited },
          errorPolicy: "all",
        });
        setLoading(false);
        if (hasGraphqlErrors(result.error)) {
          setError((e) => ({ ...e, confirm: firstErrorMessage(result.error) || "Error creating account" }));
          return;
        }
        const created = (result.data as { setUserBasic?: SessionPayload } | undefined)?.setUserBasic;
        if (!created?.user) {
          setError((e) => ({ ...e, confirm: "Error creating account" }));
          return;
        }
        authEvents.track("auth_signup_completed", { userId: created.user.id });
        trackReditus("conversion", { email });
        authEvents.signupEvent("userCreated", { id: created.user.id, email: created.user.email ?? email });
        const next = new URLSearchParams(search);
        next.set("email", created.user.email ?? email);
        navigate(`/signup/finish?${next.toString()}`);
      } catch {
        setLoading(false);
        setError((e) => ({ ...e, confirm: UNEXPECTED }));
      } finally {
        signingUp.current = false;
      }
    },
    [client, invited, navigate, preCreatedUser, project, query.token, search, verifyEmail],
  );

  const handleRecoveryEmail = useCallback(
    async (email: string): Promise<boolean> => {
      authEvents.track("auth_password_reset_requested", { email });
      try {
        const result = await client.mutate({ mutation: FORGOT_PASSWORD, variables: { email }, errorPolicy: "all" });
        if (hasGraphqlErrors(result.error)) throw result.error;
        return true;
      } catch {
        setError((e) => ({ ...e, email: "Error sending recovery email" }));
        return false;
      }
    },
    [client],
  );

  const handleUpdatePassword = useCallback(
    async (email: string, token: string, password: string): Promise<VerificationResult> => {
      if (!email || !token || !password) {
        authToast("info", "Wrong Url. ", "Check token and email.");
        return { success: false };
      }
      setLoading(true);
      try {
        const result = await client.mutate({ mutation: UPDATE_PASSWORD, variables: { email, token, password }, errorPolicy: "all" });
        setLoading(false);
        if (hasGraphqlErrors(result.error)) {
          setError((e) => ({
            ...e,
            confirm: firstErrorMessage(result.error) || "Failed to update password. Please check your details or try again later.",
          }));
          return { success: false };
        }
        const updated = (result.data as { updatePassword?: SessionPayload } | undefined)?.updatePassword;
        if (!updated) {
          setError((e) => ({ ...e, confirm: "Failed to update password" }));
          return { success: false };
        }
        authEvents.track("auth_password_updated", { email });
        authPage.assign(`${window.location.origin}/${search}`);
        return { success: true, token: updated.token ?? undefined };
      } catch {
        setLoading(false);
        setError((e) => ({ ...e, confirm: UNEXPECTED }));
        return { success: false };
      }
    },
    [client, search],
  );

  const verify = useCallback(
    async (byCode: boolean, email: string, secret: string): Promise<VerificationResult> => {
      try {
        const result = byCode
          ? await client.query({ query: VERIFY_ACCOUNT_CODE, variables: { email, code: secret }, errorPolicy: "all", fetchPolicy: "network-only" })
          : await client.query({ query: VERIFY_ACCOUNT, variables: { email, token: secret }, errorPolicy: "all", fetchPolicy: "network-only" });
        if (result.error) return { success: false, error: result.error.message };
        const data = result.data as { verifyAccount?: SessionPayload; verifyAccountCode?: SessionPayload } | undefined;
        const verified = byCode ? data?.verifyAccountCode : data?.verifyAccount;
        if (!verified) return { success: false, error: byCode ? "Invalid or expired code" : "Verification failed" };
        if (byCode && verified.user) authEvents.track("auth_signup_completed", { userId: verified.user.id });
        land(verified.token, verified.user, email);
        return detectPlatform() !== "desktop" ? { success: true, token: verified.token ?? undefined } : { success: true };
      } catch {
        return { success: false, error: UNEXPECTED };
      }
    },
    [client, land],
  );
  const handleVerifyAccount = useCallback((email: string, token: string) => verify(false, email, token), [verify]);
  const handleVerifyAccountCode = useCallback((email: string, code: string) => verify(true, email, code), [verify]);

  const handleResendEmail = useCallback(
    async (email: string): Promise<boolean> => {
      setLoading(true);
      try {
        const result = await client.mutate({ mutation: RESEND_EMAIL, variables: { email }, errorPolicy: "all" });
        setLoading(false);
        if (hasGraphqlErrors(result.error)) return false;
        return (result.data as { resendEmail?: boolean } | undefined)?.resendEmail === true;
      } catch {
        setLoading(false);
        return false;
      }
    },
    [client],
  );

  const startOAuth = useCallback(
    (provider: "google" | "apple") => {
      const state = encodeOAuthState({ project, invited, updated: preCreatedUser, origin: window.location.origin, search });
      authEvents.track("auth_login_attempted", { method: provider });
      authPage.assign(`${apiUrl()}api/oauth/${provider}/start?state=${state}`);
    },
    [invited, preCreatedUser, project, search],
  );
  const handleGoogleSignIn = useCallback(() => startOAuth("google"), [startOAuth]);
  const handleAppleSignIn = useCallback(() => startOAuth("apple"), [startOAuth]);

  // Opening an invitation link while signed in joins the space, once per visit.
  useEffect(() => {
    if (joined.current || !project || !location.pathname.startsWith("/signup/invite") || getCookie("user") === null) return;
    joined.current = true;
    void client
      .mutate({ mutation: JOIN_PROJECT, variables: { project }, errorPolicy: "all" })
      .then((result) => {
        if ((result.data as { joinProject?: unknown } | undefined)?.joinProject) {
          navigate(`/${project}`);
          authToast("success", "Project joined", "You have been joined to the project");
        }
      })
      .catch(() => undefined);
  }, [client, location.pathname, navigate, project]);

  return {
    loading,
    error,
    setError,
    checkingEmail,
    query,
    signIn,
    signUp,
    verifyEmail,
    handleRecoveryEmail,
    handleUpdatePassword,
    handleVerifyAccount,
    handleVerifyAccountCode,
    handleResendEmail,
    handleGoogleSignIn,
    handleAppleSignIn,
  };
}
