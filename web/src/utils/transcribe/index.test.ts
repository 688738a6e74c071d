import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TranscriptionRequest } from './types';

const openStream = vi.fn(async () => ({ results: (async function* () {})(), close: () => {} }));
vi.mock('./client', () => ({ openStream }));

afterEach(() => {
  vi.unstubAllEnvs();
  vi.resetModules();
  openStream.mockClear();
});

describe('openTranscription', () => {
  it.each([
    ['a test build', { VITE_STORY: '1', MODE: 'production' }, true],
    ['a development build', { VITE_STORY: '', MODE: 'development' }, true],
    ['a shipping build', { VITE_STORY: '', MODE: 'production' }, false],
  ])("%s follows the credentials' endpoint: %s", async (_, env, follows) => {
    for (const [k, v] of Object.entries(env)) vi.stubEnv(k, v);
    const { openTranscription } = await import('./index');
    await openTranscription({} as TranscriptionRequest);
    expect(openStream).toHaveBeenCalledWith({}, follows);
  });
});
