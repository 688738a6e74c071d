import { PlaceholderPage } from '../App/PlaceholderPage';

export default function ForgotPassword() {
  return <PlaceholderPage title="Forgot password" testId="forgot-password" />;
}
