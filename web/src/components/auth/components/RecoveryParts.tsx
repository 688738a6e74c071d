import type { ReactNode } from "react";
import { Link, useNavigate } from "react-router";
import { Button } from "../../../vestrel";
import { AuthFormContainer } from "./AuthFormContainer";
import { AuthLayout } from "./AuthLayout";
import { AuthLeftPanel } from "./AuthLeftPanel";
import { AuthRightPanel } from "./AuthRightPanel";

/** The frame of the password recovery pages. */
export function RecoveryLayout({ testId, children }: { testId: string; children?: ReactNode }) {
  return (
    <AuthLayout data-testid={testId}>
      <AuthLeftPanel backgroundImage="/images/complex/PasswordRecovery.svg" />
      <AuthRightPanel>{children}</AuthRightPanel>
    </AuthLayout>
  );
}

/** A recovery step done: what happened, and the way back to sign in (then `children`). */
export function RecoveryDone({ title, message, children }: { title: string; message: ReactNode; children?: ReactNode }) {
  const navigate = useNavigate();
  return (
    <AuthFormContainer className="items-center text-center">
      <img src="/images/complex/CheckEmail.svg" alt="" className="h-32" />
      <h1 className="text-xl font-semibold">{title}</h1>
      <p className="text-sm text-secondaryText">{message}</p>
      <Button variant="primary" width="full" className="w-full" onClick={() => navigate("/")}>
        Back to Sign In
      </Button>
      {children}
    </AuthFormContainer>
  );
}

/** The link back to sign in under a recovery form. */
export function BackToSignIn() {
  return (
    <Link to="/" className="text-center text-sm font-semibold text-blue hover:underline">
      Back to Sign In
    </Link>
  );
}
