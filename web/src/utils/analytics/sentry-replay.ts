// Text stays readable in replays, but form inputs are always masked: a
// password or any other typed value is never recorded. Recordings go out
// uncompressed so the transport can take the queries out of their addresses.
export const SENTRY_REPLAY_OPTIONS = {
  maskAllText: false,
  blockAllMedia: false,
  maskAllInputs: true,
  useCompression: false,
} as const;
