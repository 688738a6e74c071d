import { useQuery } from "@apollo/client/react";
import { useEffect } from "react";
import { useNavigate, useParams as useRouteParams } from "react-router";
import { useParams } from "../../hooks/use-params-wrapper";
import { GET_PROJECT_BASIC } from "../../js/graphql/signup";
import { trackReditus } from "../../utils/analytics/affiliate";
import { Button } from "../../vestrel";
import {
  AuthDivider,
  AuthFormContainer,
  AuthLayout,
  AuthLeftPanel,
  AuthRightPanel,
  SignInFields,
  SocialAuthButtons,
  TermsAndPrivacy,
  useSignInForm,
} from "./components";
import { useEnterAnywhere } from "./use-enter-anywhere";

type ProjectBasic = { getProjectBasic?: { id: string; name?: string | null } | null };

export default function SignupInvite() {
  const { project, invited } = useParams();
  const route = useRouteParams();
  const navigate = useNavigate();
  const form = useSignInForm();
  const { auth, submit, disabled } = form;
  const { loading } = auth;

  const space = useQuery<ProjectBasic>(GET_PROJECT_BASIC, { variables: { id: project ?? "" }, skip: !project, errorPolicy: "all" });
  const spaceMissing = Boolean(project) && !space.loading && (Boolean(space.error) || !space.data?.getProjectBasic);
  useEffect(() => {
    if (spaceMissing) navigate("/signup/user");
  }, [spaceMissing, navigate]);
  const name = space.data?.getProjectBasic?.name || "Tessarune";

  useEffect(() => {
    trackReditus("pageview");
  }, []);

  useEnterAnywhere(submit);

  const register = () => navigate(`/signup/user/p/${route.project}${invited ? `/${invited}` : ""}`);

  return (
    <AuthLayout data-testid="signup-invite">
      <AuthLeftPanel>
        <img src="/images/collages/Team.png" alt="" className="w-3/4 max-w-md" />
        <p className="text-lg">You've been invited to</p>
        <p className="text-2xl font-bold text-blue">{name}</p>
        <p className="text-sm">
          You've been invited to join "{name}". Just log in or register to join!
        </p>
      </AuthLeftPanel>
      <AuthRightPanel>
        <AuthFormContainer>
          <h1 className="text-xl font-semibold">Sign in to join {name}</h1>
          <div className="flex flex-col gap-2">
            <SignInFields form={form} />
          </div>
          <Button variant="primary" width="full" className="w-full" isLoading={loading} disabled={disabled} onClick={submit}>
            Enter Tessarune
          </Button>
          <div className="flex flex-col gap-3">
            <AuthDivider className="my-1" />
            <Button variant="secondary" width="full" className="w-full" disabled={loading || space.loading} onClick={register}>
              Register New Account
            </Button>
            <SocialAuthButtons onGoogle={auth.handleGoogleSignIn} onApple={auth.handleAppleSignIn} />
          </div>
          <TermsAndPrivacy leadingText="By continuing, you agree to our" />
        </AuthFormContainer>
      </AuthRightPanel>
    </AuthLayout>
  );
}
