export { AuthLayout } from "./AuthLayout";
export { AuthLeftPanel } from "./AuthLeftPanel";
export { AuthRightPanel } from "./AuthRightPanel";
export { AuthFormContainer } from "./AuthFormContainer";
export { AuthDivider } from "./AuthDivider";
export { SocialAuthButtons } from "./SocialAuthButtons";
export { TermsAndPrivacy } from "./TermsAndPrivacy";
export { SignInFields, useSignInForm } from "./SignInFields";
export { BackToSignIn, RecoveryDone, RecoveryLayout } from "./RecoveryParts";
