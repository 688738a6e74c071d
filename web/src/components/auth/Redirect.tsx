import { PlaceholderPage } from '../App/PlaceholderPage';

export default function Redirect() {
  return <PlaceholderPage title="Redirect" testId="redirect" />;
}
