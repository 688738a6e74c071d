import { PlaceholderPage } from '../App/PlaceholderPage';

export default function Signin() {
  return <PlaceholderPage title="Sign in" testId="signin" />;
}
