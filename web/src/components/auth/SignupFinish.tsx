import { useState } from "react";
import { authPage, useAuthentification } from "../../hooks/auth";
import { Button, FullInput } from "../../vestrel";
import { CODE_LENGTH, filterCode } from "./auth-rules";
import { AuthDivider, AuthLayout, AuthLeftPanel, AuthRightPanel } from "./components";

export default function SignupFinish() {
  const { query, handleVerifyAccountCode, handleResendEmail } = useAuthentification();
  const email = query.email ?? "";
  const [code, setCode] = useState("");
  const [codeError, setCodeError] = useState<string | false>(false);
  const [busy, setBusy] = useState(false);
  const [resent, setResent] = useState(false);

  const verify = async () => {
    if (busy || code.length < CODE_LENGTH) return;
    setBusy(true);
    const result = await handleVerifyAccountCode(email, code);
    setBusy(false);
    if (!result.success) setCodeError(result.error || "Invalid or expired code");
  };

  return (
    <AuthLayout data-testid="signup-finish">
      <AuthLeftPanel />
      <AuthRightPanel>
        <div className="mx-auto flex w-full max-w-md flex-col items-center gap-4 text-center">
          <img src="/images/complex/CheckEmail.svg" alt="" className="h-32" />
          <h1 className="text-xl font-semibold">Check your email</h1>
          <p className="text-sm text-secondaryText">
            Your account and first space have been created. Open the verification link we emailed
            {email && (
              <>
                {" to "}
                <span className="font-medium text-primaryText">{email}</span>
              </>
            )}
            , or enter the {CODE_LENGTH}-digit code below.
          </p>
          {email && (
            <div className="flex w-full flex-col gap-2">
              <FullInput
                name="code"
                aria-label="Verification code"
                placeholder={`Enter your ${CODE_LENGTH}-digit code`}
                inputMode="numeric"
                autoComplete="one-time-code"
                className="pl-2 text-center tracking-[0.5em]"
                value={code}
                error={codeError || undefined}
                onChange={(event) => {
                  setCode(filterCode(event.target.value));
                  setCodeError(false);
                }}
                onKeyDown={(event) => {
                  if (event.key !== "Enter") return;
                  event.preventDefault();
                  void verify();
                }}
              />
              <Button variant="primary" width="full" className="w-full" isLoading={busy} disabled={busy || code.length < CODE_LENGTH} onClick={() => void verify()}>
                Verify code
              </Button>
              <AuthDivider text="Didn't get it?" />
              {resent ? (
                <p className="text-sm text-secondaryText">Sent — check your email</p>
              ) : (
                <Button
                  variant="link"
                  className="self-center"
                  onClick={async () => {
                    if (await handleResendEmail(email)) setResent(true);
                  }}
                >
                  Resend code
                </Button>
              )}
            </div>
          )}
          <Button variant="secondary" width="full" className="w-full" onClick={() => authPage.assign("/")}>
            Go to Tessarune
          </Button>
        </div>
      </AuthRightPanel>
    </AuthLayout>
  );
}
