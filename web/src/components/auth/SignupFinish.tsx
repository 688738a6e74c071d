import { PlaceholderPage } from '../App/PlaceholderPage';

export default function SignupFinish() {
  return <PlaceholderPage title="Finish sign-up" testId="signup-finish" />;
}
