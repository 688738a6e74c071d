import { StartStreamTranscriptionCommand, TranscribeStreamingClient, type LanguageCode } from '@aws-sdk/client-transcribe-streaming';
import type { TranscriptionRequest, TranscriptionStream, TranscriptResult } from './types';

type Handler = { handle: (request: { protocol: string; hostname: string }, options?: unknown) => Promise<unknown> };

/** The service's streaming client: one stream per recording, closed with the recording. */
export async function openStream({ credentials, language, identifyAmong, audio }: TranscriptionRequest, testEndpoint: boolean): Promise<TranscriptionStream> {
  const { accessKeyId, secretAccessKey, sessionToken, region, endpoint } = credentials;
  const local = testEndpoint && !!endpoint;
  const client = new TranscribeStreamingClient({
    region,
    credentials: { accessKeyId, secretAccessKey, sessionToken },
    ...(local ? { endpoint } : {}),
  });
  if (local) {
    // The client always asks for a secure socket on the service's port 8443; the test server takes the stream on
    // the page's own origin.
    const handler = client.config.requestHandler as unknown as Handler;
    const handle = handler.handle.bind(handler);
    handler.handle = (request, options) => {
      if (endpoint.startsWith('http:')) request.protocol = 'ws:';
      request.hostname = request.hostname.replace(/:8443$/, '');
      return handle(request, options);
    };
  }
  async function* events() {
    for await (const chunk of audio) yield { AudioEvent: { AudioChunk: chunk } };
  }
  try {
    const answer = await client.send(
      new StartStreamTranscriptionCommand({
        ...(language === 'auto' ? { IdentifyLanguage: true, LanguageOptions: identifyAmong } : { LanguageCode: language as LanguageCode }),
        MediaEncoding: 'pcm',
        MediaSampleRateHertz: 16000,
        AudioStream: events(),
      }),
    );
    const stream = answer.TranscriptResultStream;
    async function* results(): AsyncGenerator<TranscriptResult> {
      if (!stream) return;
      for await (const event of stream) {
        for (const result of event.TranscriptEvent?.Transcript?.Results ?? []) {
          const text = result.Alternatives?.[0]?.Transcript;
          if (text !== undefined) yield { text, isPartial: !!result.IsPartial };
        }
      }
    }
    return { results: results(), close: () => client.destroy() };
  } catch (e) {
    client.destroy();
    throw e;
  }
}
