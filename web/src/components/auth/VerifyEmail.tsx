import { PlaceholderPage } from '../App/PlaceholderPage';

export default function VerifyEmail() {
  return <PlaceholderPage title="Verify e-mail" testId="verify-email" />;
}
