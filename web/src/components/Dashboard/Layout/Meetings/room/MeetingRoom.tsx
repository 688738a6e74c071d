import { useParams } from '../../../../../hooks/use-params-wrapper';
import { PlaceholderPage } from '../../../../App/PlaceholderPage';

export default function MeetingRoom() {
  const { meetingroom } = useParams();
  return <PlaceholderPage title="Meeting room" testId="meeting-room"><p data-testid="meetingroom-id">{meetingroom}</p></PlaceholderPage>;
}
