import { useState } from "react";
import { useAuthentification } from "../../hooks/auth";
import { Button, FullInput } from "../../vestrel";
import { recoveryEmailError } from "./auth-rules";
import { AuthFormContainer, BackToSignIn, RecoveryDone, RecoveryLayout } from "./components";
import { editsField, emailField } from "./fields";
import { useEnterAnywhere } from "./use-enter-anywhere";

export default function ForgotPassword() {
  const { error, setError, handleRecoveryEmail } = useAuthentification();
  const [email, setEmail] = useState("");
  const [sent, setSent] = useState(false);
  const [sending, setSending] = useState(false);

  const submit = async () => {
    if (sending) return;
    setSending(true);
    const ok = await handleRecoveryEmail(email);
    setSending(false);
    if (ok) setSent(true);
  };
  useEnterAnywhere(() => void submit(), !sent);

  return (
    <RecoveryLayout testId="forgot-password">
      {sent ? (
        <RecoveryDone
          title="Check Your Email"
          message={
            <>
              We've sent a password reset link to <strong className="text-primaryText">{email}</strong>. Please check your inbox and spam
              folder.
            </>
          }
        >
          <Button variant="link" onClick={() => setSent(false)}>
            Didn't receive email? Resend
          </Button>
        </RecoveryDone>
      ) : (
        <AuthFormContainer>
          <h1 className="text-xl font-semibold">Reset Password</h1>
          <p className="text-sm text-secondaryText">Enter the email address associated with your account.</p>
          <FullInput
            {...emailField}
            required
            value={email}
            error={error.email || undefined}
            onChange={editsField(setError, "email", setEmail)}
            onBlur={() => setError((e) => ({ ...e, email: recoveryEmailError(email) }))}
          />
          <Button variant="primary" width="full" className="w-full" disabled={!email || Boolean(error.email)} onClick={() => void submit()}>
            Send Reset Link
          </Button>
          <BackToSignIn />
        </AuthFormContainer>
      )}
    </RecoveryLayout>
  );
}
