import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useAuthentification } from "../../hooks/auth";
import { Button } from "../../vestrel";
import { verificationFailure } from "./auth-rules";
import { AuthLayout, AuthLeftPanel, AuthRightPanel } from "./components";

type Outcome = { kind: "pending" } | { kind: "failed"; error: string };

export default function VerifyEmail() {
  const { query, handleVerifyAccount, handleResendEmail, loading } = useAuthentification();
  const navigate = useNavigate();
  const email = query.email ?? "";
  const token = query.token ?? "";
  const [outcome, setOutcome] = useState<Outcome>({ kind: "pending" });
  const [resent, setResent] = useState(false);
  const started = useRef(false);

  useEffect(() => {
    if (!email || !token || started.current) return;
    // Once per visit: a link is spent by its first use.
    started.current = true;
    void handleVerifyAccount(email, token)
      // On success the hook lands the user (phones go on to the hand-off page with the token).
      .then((result) => {
        if (!result.success) setOutcome({ kind: "failed", error: result.error ?? "" });
      })
      .catch(() => setOutcome({ kind: "failed", error: "An unexpected error occurred" }));
  }, [email, token, handleVerifyAccount]);

  if (!email || !token) {
    return (
      <AuthLayout data-testid="verify-email">
        <AuthLeftPanel />
        <AuthRightPanel>
          <div className="flex flex-col items-center gap-4 text-center">
            <img src="/images/complex/PasswordRecovery.svg" alt="" className="h-32" />
            <h1 className="text-xl font-semibold">Invalid verification link</h1>
            <Button variant="primary" onClick={() => navigate("/")}>
              Go to Login
            </Button>
          </div>
        </AuthRightPanel>
      </AuthLayout>
    );
  }

  const failure = outcome.kind === "failed" ? verificationFailure(outcome.error) : null;
  return (
    <AuthLayout data-testid="verify-email">
      <AuthLeftPanel />
      <AuthRightPanel>
        <div className="flex max-w-md flex-col items-center gap-4 text-center">
          {!failure ? (
            <h1 className="text-xl font-semibold">Verifying your account...</h1>
          ) : (
            <>
              <h1 className="text-xl font-semibold">Verification</h1>
              <p className="text-sm text-secondaryText">{failure.message}</p>
              {failure.action === "login" && (
                <Button variant="primary" onClick={() => navigate("/")}>
                  Go to Login
                </Button>
              )}
              {failure.action === "register" && (
                <Button variant="primary" onClick={() => navigate("/signup/user")}>
                  Register Again
                </Button>
              )}
              {failure.action === "resend" &&
                (resent ? (
                  <p className="text-sm font-medium">Check your email</p>
                ) : (
                  <Button
                    variant="primary"
                    isLoading={loading}
                    onClick={async () => {
                      if (await handleResendEmail(email)) setResent(true);
                    }}
                  >
                    Resend Verification Email
                  </Button>
                ))}
            </>
          )}
        </div>
      </AuthRightPanel>
    </AuthLayout>
  );
}
