// Development and test page: joins the call of a conversation through the meeting store, as the meeting
// screens will, and shows the store's status, roster and last error. Test builds meet on the stand-in's
// meeting socket. The address names the call: ?privat=<id> (or ?meetingroom=<id>, and a guest's &invitation=<id>).
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { createGraphqlClient } from '../../../../utils/data-layer/client';
import { JOIN_VIDEOCALL } from '../../../../js/graphql';
import type { Videocall } from '../../../../js/types';
import { useMeetingStore } from '../../meeting-state';

document.title = 'Meeting session harness';

const { client } = await createGraphqlClient();
const params = new URLSearchParams(window.location.search);

function MeetingSession() {
  const status = useMeetingStore((s) => s.status);
  const roster = useMeetingStore((s) => s.roster);
  const mic = useMeetingStore((s) => s.selectedAudioDevice);
  const videocall = useMeetingStore((s) => s.videocall);
  const [error, setError] = useState('');

  useEffect(() => {
    void useMeetingStore.getState().initializeDevices();
  }, []);

  // As the meeting-room page joins: the status first, then the server, then the session; any failure back to preview.
  const join = async () => {
    const store = useMeetingStore.getState();
    if (store.status !== 'preview') return;
    setError('');
    store.setStatus('joining');
    try {
      const variables = params.get('meetingroom')
        ? { meetingroom: params.get('meetingroom'), invitation: params.get('invitation') ?? undefined }
        : { privat: params.get('privat') };
      const { data } = await client.mutate<{ joinVideocall: Videocall | null }>({ mutation: JOIN_VIDEOCALL, variables });
      if (!data?.joinVideocall) throw new Error('No call came back');
      await useMeetingStore.getState().initializeMeeting(data.joinVideocall, true, true);
    } catch (e) {
      console.error(e);
      setError(e instanceof Error ? e.message : String(e));
      useMeetingStore.getState().setStatus('preview');
    }
  };

  return (
    <main>
      <p data-testid="status">{status}</p>
      <p data-testid="call">{videocall?.id ?? ''}</p>
      <p data-testid="microphone">{mic ?? ''}</p>
      <p data-testid="error">{error}</p>
      <ul data-testid="roster">
        {Object.values(roster).map((entry) => (
          <li key={entry.id}>{entry.externalUserId}</li>
        ))}
      </ul>
      <button onClick={() => void join()}>Join</button>
      <button onClick={() => void useMeetingStore.getState().leaveMeeting()}>Leave</button>
      {/* A microphone that was unplugged after the devices were read. */}
      <button onClick={() => useMeetingStore.setState({ selectedAudioDevice: 'unplugged-microphone' })}>Unplug microphone</button>
      <button onClick={() => useMeetingStore.setState({ selectedAudioDevice: useMeetingStore.getState().audioDevices[0]?.deviceId ?? null })}>
        Plug microphone in
      </button>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(<MeetingSession />);
