// Text stays readable in replays, but form inputs are always masked: a
// password or any other typed value is never recorded.
export const SENTRY_REPLAY_OPTIONS = {
  maskAllText: false,
  blockAllMedia: false,
  maskAllInputs: true,
} as const;
