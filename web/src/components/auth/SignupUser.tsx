import { PlaceholderPage } from '../App/PlaceholderPage';

export default function SignupUser() {
  return <PlaceholderPage title="Sign up" testId="signup-user" />;
}
