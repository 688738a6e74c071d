// The one way into the speech service's SDK, loaded on demand when a recording starts.
import type { TranscriptionRequest, TranscriptionStream } from './types';

export type * from './types';

// Only test builds follow an endpoint the credentials name; shipping builds always use the service's own.
const testBuild = import.meta.env.VITE_STORY === '1' || import.meta.env.MODE === 'test';

/** Opens a transcription stream; fails when the service refuses it. */
export async function openTranscription(request: TranscriptionRequest): Promise<TranscriptionStream> {
  const { openStream } = await import('./client');
  return openStream(request, testBuild);
}
