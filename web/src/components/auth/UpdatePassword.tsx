import { useState } from "react";
import { Link, useNavigate } from "react-router";
import { useAuthentification } from "../../hooks/auth";
import { Button, FullInput } from "../../vestrel";
import { confirmationError, newPasswordError } from "./auth-rules";
import { AuthFormContainer, AuthLayout, AuthLeftPanel, AuthRightPanel } from "./components";
import { useEnterAnywhere } from "./use-enter-anywhere";

export default function UpdatePassword() {
  const { loading, error, setError, query, handleUpdatePassword } = useAuthentification();
  const navigate = useNavigate();
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [done, setDone] = useState(false);

  const submit = async () => {
    if (loading) return;
    // Two different passwords are never sent.
    if (password !== confirm) {
      setError((e) => ({ ...e, confirm: "Passwords do not match" }));
      return;
    }
    const result = await handleUpdatePassword(query.email ?? "", query.token ?? "", password);
    if (result.success) setDone(true);
  };
  useEnterAnywhere(() => void submit(), !done);

  return (
    <AuthLayout data-testid="update-password">
      <AuthLeftPanel backgroundImage="/images/complex/PasswordRecovery.svg" />
      <AuthRightPanel>
        {done ? (
          <AuthFormContainer className="items-center text-center">
            <img src="/images/complex/CheckEmail.svg" alt="" className="h-32" />
            <h1 className="text-xl font-semibold">Password Updated!</h1>
            <p className="text-sm text-secondaryText">
              Your password has been successfully updated. You can now sign in with your new password.
            </p>
            <Button variant="primary" width="full" className="w-full" onClick={() => navigate("/")}>
              Back to Sign In
            </Button>
          </AuthFormContainer>
        ) : (
          <AuthFormContainer>
            <h1 className="text-xl font-semibold">Set New Password</h1>
            <p className="text-sm text-secondaryText">Please enter your new password twice to confirm.</p>
            <div className="flex flex-col gap-2">
              <FullInput
                type="password"
                name="password"
                aria-label="New password"
                placeholder="Create a new password"
                value={password}
                error={error.password || undefined}
                onChange={(event) => {
                  setPassword(event.target.value);
                  setError((e) => ({ ...e, password: false }));
                }}
                onBlur={() => setError((e) => ({ ...e, password: newPasswordError(password) }))}
              />
              <FullInput
                type="password"
                name="confirm"
                aria-label="Confirm password"
                placeholder="Confirm the new password"
                value={confirm}
                error={error.confirm || undefined}
                onChange={(event) => {
                  setConfirm(event.target.value);
                  setError((e) => ({ ...e, confirm: false }));
                }}
                onBlur={() => setError((e) => ({ ...e, confirm: confirmationError(password, confirm) }))}
              />
            </div>
            <Button variant="primary" width="full" className="w-full" isLoading={loading} disabled={!password || !confirm} onClick={() => void submit()}>
              Update Password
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
