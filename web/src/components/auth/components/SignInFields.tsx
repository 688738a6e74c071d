import { useState, type KeyboardEvent } from "react";
import { useAuthentification } from "../../../hooks/auth";
import { FullInput } from "../../../vestrel";
import { editsField, emailField, passwordField, requiresField } from "../fields";

/** E-mail and password to sign in with; `submit` signs in unless a sign-in is already under way. */
export function useSignInForm() {
  const auth = useAuthentification();
  const { loading, error } = auth;
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const submit = () => {
    if (!loading) void auth.signIn(email, password);
  };
  const disabled = loading || !email || !password || Boolean(error.email) || Boolean(error.password);
  return { auth, email, setEmail, password, setPassword, submit, disabled };
}

/** The two sign-in fields; the password's error gives way to the e-mail's. */
export function SignInFields({
  form,
  emailRequired = false,
  onKeyDown,
}: {
  form: ReturnType<typeof useSignInForm>;
  /** Leaving the e-mail empty says so at once. */
  emailRequired?: boolean;
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
}) {
  const { email, setEmail, password, setPassword } = form;
  const { loading, error, setError } = form.auth;
  return (
    <>
      <FullInput
        {...emailField}
        value={email}
        disabled={loading}
        error={error.email || undefined}
        onChange={editsField(setError, "email", setEmail)}
        onBlur={emailRequired ? requiresField(setError, "email", email, "Email cannot be empty") : undefined}
        onKeyDown={onKeyDown}
      />
      <FullInput
        {...passwordField}
        value={password}
        disabled={loading}
        error={(!error.email && error.password) || undefined}
        onChange={editsField(setError, "password", setPassword)}
        onBlur={requiresField(setError, "password", password, "Password cannot be empty")}
        onKeyDown={onKeyDown}
      />
    </>
  );
}
