import { lazy, Suspense, useEffect } from 'react';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useMeeting } from '../hooks/use-meeting-data';
import { Preview } from './Preview';

const loadVideocall = () => import('./Videocall');
const Videocall = lazy(() => loadVideocall().then((m) => ({ default: m.Videocall })));

/** The side panel's direct calls: an incoming call while not in one, the running call once joined. */
export function CallWidget() {
  const { videocalls } = useMeeting();
  const status = useMeetingStore((s) => s.status);

  // Fetched ahead, so answering a call shows the call at once.
  useEffect(() => void loadVideocall(), []);

  if (!videocalls.length) return null;
  if (status === 'preview') return <Preview videocall={videocalls[0]} />;
  return (
    <Suspense fallback={<div className="h-20" />}>
      <Videocall />
    </Suspense>
  );
}

export default CallWidget;
