import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { recordingWithoutAlpha, withoutAlphaMark } from './webm-alpha';

/** An element: its id's bytes, a one-byte size (or the unknown size of a live recording), then its data. */
const el = (id: number[], ...data: number[][]): number[] => {
  const body = data.flat();
  return [...id, 0x80 | body.length, ...body];
};
const unknownSize = (id: number[], ...data: number[][]): number[] => [...id, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, ...data.flat()];

const EBML = el([0x1a, 0x45, 0xdf, 0xa3], el([0x42, 0x82], [0x77, 0x65, 0x62, 0x6d]));
const ALPHA = el([0x53, 0xc0], [1]);
const videoTrack = (...extra: number[][]) => el([0xae], el([0xd7], [1]), el([0x86], [0x56, 0x5f, 0x56, 0x50, 0x38]), el([0xe0], el([0xb0], [0x05, 0x00]), ...extra));
const AUDIO_TRACK = el([0xae], el([0xd7], [2]), el([0x86], [0x41, 0x5f, 0x4f]));
/** A cluster whose frame bytes happen to read as an alpha mark: they are frames, never touched. */
const CLUSTER = el([0x1f, 0x43, 0xb6, 0x75], el([0xe7], [0]), el([0xa3], [0x81, 0, 0, 0x80, 0x53, 0xc0, 0x81, 0x01]));
const recording = (...track: number[][]) => Uint8Array.from([...EBML, ...unknownSize([0x18, 0x53, 0x80, 0x67], el([0x16, 0x54, 0xae, 0x6b], ...track), CLUSTER)]);

const at = (bytes: Uint8Array, seq: number[]) => {
  for (let i = 0; i + seq.length <= bytes.length; i++) if (seq.every((b, k) => bytes[i + k] === b)) return i;
  return -1;
};

describe('the alpha mark of a WebM recording', () => {
  it('is blanked into padding of the same length; the frames and everything else stay as they were', () => {
    const bytes = recording(videoTrack(ALPHA), AUDIO_TRACK);
    const mark = at(bytes, ALPHA);
    const fixed = withoutAlphaMark(bytes);
    expect(fixed).toHaveLength(bytes.length);
    expect([...fixed.slice(mark, mark + ALPHA.length)]).toEqual([0xec, 0x82, 0, 0]);
    const changed = [...fixed.keys()].filter((i) => fixed[i] !== bytes[i]);
    expect(changed.every((i) => i >= mark && i < mark + ALPHA.length)).toBe(true);
    expect(bytes[mark]).toBe(0x53);
  });

  it.each([
    ['a recording without one', recording(videoTrack(), AUDIO_TRACK)],
    ['a mark outside a video track', recording(el([0xae], el([0xd7], [1]), ALPHA))],
    ['bytes cut inside the header', recording(videoTrack(ALPHA)).slice(0, 30)],
    ['bytes that are no WebM', Uint8Array.from([0x00, 0x53, 0xc0, 0x81, 0x01, 0xff])],
    ['nothing', new Uint8Array()],
  ])('leaves %s as it is', (_case, bytes) => {
    expect(withoutAlphaMark(bytes)).toBe(bytes);
  });

  it('is blanked in a recorded WebM blob, which keeps its type and size; other recordings are handed back as they are', async () => {
    const webm = new Blob([recording(videoTrack(ALPHA))], { type: 'video/webm;codecs=vp8' });
    const fixed = await recordingWithoutAlpha(webm);
    expect(fixed.type).toBe('video/webm;codecs=vp8');
    expect(fixed.size).toBe(webm.size);
    const bytes = new Uint8Array(await fixed.arrayBuffer());
    // What still reads as a mark lies in the frames, after the header.
    expect(at(bytes, ALPHA)).toBeGreaterThan(at(bytes, [0x1f, 0x43, 0xb6, 0x75]));
    const mp4 = new Blob([recording(videoTrack(ALPHA))], { type: 'video/mp4' });
    expect(await recordingWithoutAlpha(mp4)).toBe(mp4);
  });

  it('is gone from the seeded story, recorded once from Chromium', () => {
    const sample = new Uint8Array(readFileSync(join(process.cwd(), '../stand-in/src/samples/story.webm')));
    expect(withoutAlphaMark(sample)).toBe(sample);
    expect(at(sample, [0x56, 0x5f, 0x56, 0x50, 0x38])).toBeGreaterThan(0);
  });
});
