import { PlaceholderPage } from '../App/PlaceholderPage';

export default function SignupInvite() {
  return <PlaceholderPage title="Sign up by invitation" testId="signup-invite" />;
}
