// The one way into the speech service's SDK, loaded on demand when a recording starts.
import { standInBuild } from '../stand-in-build';
import type { TranscriptionRequest, TranscriptionStream } from './types';

export type * from './types';

/**
 * Opens a transcription stream; fails when the service refuses it. Only builds served by the stand-in follow an
 * endpoint the credentials name; a shipping build always uses the service's own.
 */
export async function openTranscription(request: TranscriptionRequest): Promise<TranscriptionStream> {
  const { openStream } = await import('./client');
  return openStream(request, standInBuild);
}
