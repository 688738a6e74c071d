import { useParams } from '../../hooks/use-params-wrapper';
import { PlaceholderPage } from '../App/PlaceholderPage';

export default function ShareDoc() {
  const { docId } = useParams();
  return <PlaceholderPage title="Shared document" testId="share-doc"><p data-testid="doc-id">{docId}</p></PlaceholderPage>;
}
