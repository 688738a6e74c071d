import { useState } from "react";
import { useAuthentification } from "../../hooks/auth";
import { Button, FullInput } from "../../vestrel";
import { confirmationError, newPasswordError } from "./auth-rules";
import { AuthFormContainer, BackToSignIn, RecoveryDone, RecoveryLayout } from "./components";
import { editsField } from "./fields";
import { useEnterAnywhere } from "./use-enter-anywhere";

export default function UpdatePassword() {
  const { loading, error, setError, query, handleUpdatePassword } = useAuthentification();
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
    <RecoveryLayout testId="update-password">
      {done ? (
        <RecoveryDone
          title="Password Updated!"
          message="Your password has been successfully updated. You can now sign in with your new password."
        />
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
              onChange={editsField(setError, "password", setPassword)}
              onBlur={() => setError((e) => ({ ...e, password: newPasswordError(password) }))}
            />
            <FullInput
              type="password"
              name="confirm"
              aria-label="Confirm password"
              placeholder="Confirm the new password"
              value={confirm}
              error={error.confirm || undefined}
              onChange={editsField(setError, "confirm", setConfirm)}
              onBlur={() => setError((e) => ({ ...e, confirm: confirmationError(password, confirm) }))}
            />
          </div>
          <Button variant="primary" width="full" className="w-full" isLoading={loading} disabled={!password || !confirm} onClick={() => void submit()}>
            Update Password
          </Button>
          <BackToSignIn />
        </AuthFormContainer>
      )}
    </RecoveryLayout>
  );
}
