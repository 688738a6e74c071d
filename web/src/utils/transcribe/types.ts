/** Short-lived credentials for one recording; held in memory only. */
export interface TranscribeCredentials {
  accessKeyId: string;
  secretAccessKey: string;
  sessionToken: string;
  region: string;
  /** Test builds only: where the stand-in takes the stream. */
  endpoint?: string;
}

export interface TranscriptResult {
  text: string;
  isPartial: boolean;
}

export interface TranscriptionRequest {
  credentials: TranscribeCredentials;
  /** A language code, or 'auto' to let the service identify it among `identifyAmong`. */
  language: string;
  identifyAmong: string;
  /** 16-bit little-endian PCM, mono, 16000 Hz; the stream ends when this ends. */
  audio: AsyncIterable<Uint8Array>;
}

export interface TranscriptionStream {
  results: AsyncIterable<TranscriptResult>;
  close: () => void;
}
