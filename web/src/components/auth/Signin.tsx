import { useState, type KeyboardEvent } from "react";
import { Link } from "react-router";
import { useAuthentification } from "../../hooks/auth";
import { Button, FullInput } from "../../vestrel";
import {
  AuthDivider,
  AuthFormContainer,
  AuthLayout,
  AuthLeftPanel,
  AuthRightPanel,
  SocialAuthButtons,
} from "./components";

export default function Signin() {
  const { loading, error, setError, signIn, handleGoogleSignIn, handleAppleSignIn } = useAuthentification();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");

  const submit = () => {
    if (!loading) void signIn(email, password);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    submit();
  };
  const disabled = loading || !email || !password || Boolean(error.email) || Boolean(error.password);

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
            <FullInput
              type="email"
              name="email"
              aria-label="Email"
              placeholder="Enter your email"
              value={email}
              disabled={loading}
              error={error.email || undefined}
              onChange={(event) => {
                setEmail(event.target.value);
                setError((e) => ({ ...e, email: false }));
              }}
              onBlur={() => {
                if (!email) setError((e) => ({ ...e, email: "Email cannot be empty" }));
              }}
              onKeyDown={onKeyDown}
            />
            <FullInput
              type="password"
              name="password"
              aria-label="Password"
              placeholder="Enter your password"
              value={password}
              disabled={loading}
              error={(!error.email && error.password) || undefined}
              onChange={(event) => {
                setPassword(event.target.value);
                setError((e) => ({ ...e, password: false }));
              }}
              onBlur={() => {
                if (!password) setError((e) => ({ ...e, password: "Password cannot be empty" }));
              }}
              onKeyDown={onKeyDown}
            />
            <Button type="submit" variant="primary" version="squared" width="full" className="w-full" isLoading={loading} disabled={disabled}>
              Sign In
            </Button>
          </form>
          <div>
            <AuthDivider text="Or sign in with" />
            <SocialAuthButtons onGoogle={handleGoogleSignIn} onApple={handleAppleSignIn} />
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
