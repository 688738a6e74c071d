import { useQuery } from "@apollo/client/react";
import { useEffect, useState } from "react";
import { Link } from "react-router";
import { useAuthentification } from "../../hooks/auth";
import { useParams } from "../../hooks/use-params-wrapper";
import { GET_USER_BASIC } from "../../js/graphql/signup";
import { trackReditus } from "../../utils/analytics/affiliate";
import { Button, FullInput } from "../../vestrel";
import { capitalizeName } from "./auth-rules";
import { editsField, emailField, passwordField, requiresField } from "./fields";
import {
  AuthDivider,
  AuthFormContainer,
  AuthLayout,
  AuthLeftPanel,
  AuthRightPanel,
  SocialAuthButtons,
  TermsAndPrivacy,
} from "./components";
import { useEnterAnywhere } from "./use-enter-anywhere";

type UserBasic = { getUserBasic?: { id: string; email?: string | null } | null };

export default function SignupUser() {
  const { user } = useParams();
  const auth = useAuthentification();
  const { loading, error, setError, checkingEmail } = auth;
  const [email, setEmail] = useState("");
  const [fullname, setFullname] = useState("");
  const [password, setPassword] = useState("");

  const preCreated = useQuery<UserBasic>(GET_USER_BASIC, { variables: { id: user ?? "" }, skip: !user, fetchPolicy: "network-only" });
  const preCreatedEmail = preCreated.data?.getUserBasic?.email ?? "";
  useEffect(() => {
    if (preCreatedEmail) setEmail(preCreatedEmail);
  }, [preCreatedEmail]);

  useEffect(() => {
    trackReditus("pageview");
  }, []);

  const busy = loading || checkingEmail;
  const submit = () => {
    if (!busy) void auth.signUp(email, password, fullname);
  };
  useEnterAnywhere(submit);

  const disabled = busy || !email || !fullname || !password || Boolean(error.email || error.fullname || error.password);

  return (
    <AuthLayout data-testid="signup-user">
      <AuthLeftPanel>
        <img src="/images/basicqv/Petals.png" alt="" className="w-3/4 max-w-md" />
      </AuthLeftPanel>
      <AuthRightPanel>
        <AuthFormContainer>
          <h1 className="text-xl font-semibold">Create a new account</h1>
          <div className="flex flex-col gap-2">
            <FullInput
              {...emailField}
              value={email}
              readOnly={Boolean(user)}
              disabled={Boolean(user) || checkingEmail}
              isLoading={checkingEmail}
              error={error.email || undefined}
              onChange={editsField(setError, "email", setEmail)}
              onBlur={async () => {
                if (user || !email) return;
                const verdict = await auth.verifyEmail(email);
                setError((e) => ({ ...e, email: verdict }));
              }}
            />
            <FullInput
              name="fullname"
              aria-label="Full name"
              placeholder="Enter your full name"
              value={fullname}
              error={error.fullname || undefined}
              onChange={editsField(setError, "fullname", (value) => setFullname(capitalizeName(value)))}
              onBlur={requiresField(setError, "fullname", fullname, "Full name cannot be empty")}
            />
            <FullInput
              {...passwordField}
              value={password}
              error={error.password || undefined}
              onChange={editsField(setError, "password", setPassword)}
              onBlur={requiresField(setError, "password", password, "Password cannot be empty")}
            />
          </div>
          <Button type="button" variant="primary" width="full" className="w-full" isLoading={busy} disabled={disabled} onClick={submit}>
            Register New Account
          </Button>
          {error.confirm && (
            <p role="alert" className="-mt-3 text-center text-xs text-red">
              {error.confirm}
            </p>
          )}
          <div>
            <AuthDivider text="Or sign up with" />
            <SocialAuthButtons onGoogle={auth.handleGoogleSignIn} onApple={auth.handleAppleSignIn} />
          </div>
          <TermsAndPrivacy leadingText="By filling out the form you agree to our" />
          <p className="text-center text-sm text-secondaryText">
            Already have an account?{" "}
            <Link to="/signin" className="font-semibold text-blue hover:underline">
              Sign In
            </Link>
          </p>
        </AuthFormContainer>
      </AuthRightPanel>
    </AuthLayout>
  );
}
