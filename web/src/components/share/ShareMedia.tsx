import { useParams } from '../../hooks/use-params-wrapper';
import { PlaceholderPage } from '../App/PlaceholderPage';

export default function ShareMedia() {
  const { fileId } = useParams();
  return <PlaceholderPage title="Shared file" testId="share-media"><p data-testid="file-id">{fileId}</p></PlaceholderPage>;
}
