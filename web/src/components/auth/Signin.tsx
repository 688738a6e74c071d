import type { KeyboardEvent } from "react";
import { Link } from "react-router";
import { Button } from "../../vestrel";
import {
  AuthDivider,
  AuthFormContainer,
  AuthLayout,
  AuthLeftPanel,
  AuthRightPanel,
  SignInFields,
  SocialAuthButtons,
  useSignInForm,
} from "./components";

export default function Signin() {
  const form = useSignInForm();
  const { auth, submit, disabled } = form;
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    submit();
  };

  return (
    <AuthLayout data-testid="signin">
      <AuthLeftPanel>
        <img src="/images/basicqv/Petals.png" alt="" className="w-3/4 max-w-md" />
      </AuthLeftPanel>
      <AuthRightPanel>
        <AuthFormContainer>
          <h1 className="text-xl font-semibold">Sign in to your account</h1>
          <form
            noValidate
            className="flex flex-col gap-2"
            onSubmit={(event) => {
              event.preventDefault();
              submit();
            }}
          >
            <SignInFields form={form} emailRequired onKeyDown={onKeyDown} />
            <Button type="submit" variant="primary" version="squared" width="full" className="w-full" isLoading={auth.loading} disabled={disabled}>
              Sign In
            </Button>
          </form>
          <div>
            <AuthDivider text="Or sign in with" />
            <SocialAuthButtons onGoogle={auth.handleGoogleSignIn} onApple={auth.handleAppleSignIn} />
          </div>
          <div className="flex flex-col items-center gap-2 text-center text-sm">
            <Link to="/signup/forgot" className="text-sm font-bold text-blue hover:underline">
              Forgot password?
            </Link>
            <p className="text-secondaryText">
              Don't have an account?{" "}
              <Link to="/signup/user" className="font-semibold text-blue hover:underline">
                Sign Up
              </Link>
            </p>
          </div>
        </AuthFormContainer>
      </AuthRightPanel>
    </AuthLayout>
  );
}
