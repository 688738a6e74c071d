import { PlaceholderPage } from '../App/PlaceholderPage';

export default function UpdatePassword() {
  return <PlaceholderPage title="Update password" testId="update-password" />;
}
