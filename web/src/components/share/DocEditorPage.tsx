import { useParams } from '../../hooks/use-params-wrapper';
import { PlaceholderPage } from '../App/PlaceholderPage';

export default function DocEditorPage() {
  const { docId } = useParams();
  return <PlaceholderPage title="Document editor" testId="doc-editor"><p data-testid="doc-id">{docId}</p></PlaceholderPage>;
}
