import { useState } from "react";
import { Link, useNavigate } from "react-router";
import { useAuthentification } from "../../hooks/auth";
import { Button, FullInput } from "../../vestrel";
import { recoveryEmailError } from "./auth-rules";
import { AuthFormContainer, AuthLayout, AuthLeftPanel, AuthRightPanel } from "./components";
import { useEnterAnywhere } from "./use-enter-anywhere";

export default function ForgotPassword() {
  const { error, setError, handleRecoveryEmail } = useAuthentification();
  const [email, setEmail] = useState("");
  const [sent, setSent] = useState(false);
  const [sending, setSending] = useState(false);
  const navigate = useNavigate();

  const submit = async () => {
    if (sending) return;
    setSending(true);
    const ok = await handleRecoveryEmail(email);
    setSending(false);
    if (ok) setSent(true);
  };
  useEnterAnywhere(() => void submit(), !sent);

  return (
    <AuthLayout data-testid="forgot-password">
      <AuthLeftPanel backgroundImage="/images/complex/PasswordRecovery.svg" />
      <AuthRightPanel>
        {sent ? (
          <AuthFormContainer className="items-center text-center">
            <img src="/images/complex/CheckEmail.svg" alt="" className="h-32" />
            <h1 className="text-xl font-semibold">Check Your Email</h1>
            <p className="text-sm text-secondaryText">
              We've sent a password reset link to <strong className="text-primaryText">{email}</strong>. Please check your inbox and spam
              folder.
            </p>
            <Button variant="primary" width="full" className="w-full" onClick={() => navigate("/")}>
              Back to Sign In
            </Button>
            <Button variant="link" onClick={() => setSent(false)}>
              Didn't receive email? Resend
            </Button>
          </AuthFormContainer>
        ) : (
          <AuthFormContainer>
            <h1 className="text-xl font-semibold">Reset Password</h1>
            <p className="text-sm text-secondaryText">Enter the email address associated with your account.</p>
            <FullInput
              type="email"
              name="email"
              aria-label="Email"
              required
              placeholder="Enter your email"
              value={email}
              error={error.email || undefined}
              onChange={(event) => {
                setEmail(event.target.value);
                setError((e) => ({ ...e, email: false }));
              }}
              onBlur={() => setError((e) => ({ ...e, email: recoveryEmailError(email) }))}
            />
            <Button variant="primary" width="full" className="w-full" disabled={!email || Boolean(error.email)} onClick={() => void submit()}>
              Send Reset Link
            </Button>
            <Link to="/" className="text-center text-sm font-semibold text-blue hover:underline">
              Back to Sign In
            </Link>
          </AuthFormContainer>
        )}
      </AuthRightPanel>
    </AuthLayout>
  );
}
