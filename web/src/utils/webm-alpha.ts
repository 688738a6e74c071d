// Chromium marks every VP8 and VP9 track it records as carrying alpha (the track's AlphaMode), although a camera's
// frames have none. Players that trust the mark wait for alpha data that never comes: GStreamer's decoders (the
// desktop program's web engine) refuse such a video with "Cannot handle streams without an initial alpha buffer".
// Blanking the mark in the header leaves the frames untouched and every player reads the video.

const SEGMENT = 0x18538067;
const TRACKS = 0x1654ae6b;
const TRACK_ENTRY = 0xae;
const VIDEO = 0xe0;
const ALPHA_MODE = 0x53c0;
const CLUSTER = 0x1f43b675;
const VOID = 0xec;

/** The header lies before the first cluster, within the first few hundred bytes of a recording. */
const HEADER_BYTES = 64 * 1024;

interface Element {
  id: number;
  /** Where the element's data starts and ends (`end` clipped to the bytes at hand; unknown sizes run to the end). */
  data: number;
  end: number;
}

/** The element at `at`, or null where the bytes do not hold a whole element header. */
function elementAt(bytes: Uint8Array, at: number, limit: number): Element | null {
  const idLength = vintLength(bytes[at]);
  if (!idLength || idLength > 4 || at + idLength > limit) return null;
  let id = 0;
  for (let i = 0; i < idLength; i++) id = id * 256 + bytes[at + i];
  const sizeAt = at + idLength;
  const sizeLength = vintLength(bytes[sizeAt]);
  if (!sizeLength || sizeAt + sizeLength > limit) return null;
  let size = bytes[sizeAt] & (0xff >> sizeLength);
  let unknown = size === 0xff >> sizeLength;
  for (let i = 1; i < sizeLength; i++) {
    size = size * 256 + bytes[sizeAt + i];
    unknown &&= bytes[sizeAt + i] === 0xff;
  }
  const data = sizeAt + sizeLength;
  return { id, data, end: unknown ? limit : Math.min(limit, data + size) };
}

/** The length of a variable-size integer from its first byte (0 for a byte no integer starts with). */
function vintLength(first: number | undefined): number {
  if (!first) return 0;
  let length = 1;
  while (!(first & (0x80 >> (length - 1)))) length++;
  return length;
}

/** Where the video tracks' alpha marks lie, up to the first cluster. */
function alphaMarks(bytes: Uint8Array): Array<[number, number]> {
  const marks: Array<[number, number]> = [];
  const walk = (from: number, to: number, path: number[]): boolean => {
    for (let at = from; at < to; ) {
      const element = elementAt(bytes, at, to);
      if (!element || element.id === CLUSTER) return false;
      if (element.id === ALPHA_MODE && path.at(-1) === VIDEO) marks.push([at, element.end]);
      const container = [SEGMENT, TRACKS, TRACK_ENTRY, VIDEO][path.length];
      if (element.id === container && !walk(element.data, element.end, [...path, element.id])) return false;
      at = element.end;
    }
    return true;
  };
  walk(0, bytes.length, []);
  return marks;
}

/** The bytes with every video track's alpha mark blanked into padding of the same length; the same bytes when none. */
export function withoutAlphaMark<T extends Uint8Array>(bytes: T): T {
  const marks = alphaMarks(bytes);
  if (!marks.length) return bytes;
  const out = bytes.slice() as T;
  for (const [start, end] of marks) {
    if (end - start < 2 || end - start > 128) continue;
    // A void element over exactly the mark's bytes: its id, a one-byte size, then zeros.
    out[start] = VOID;
    out[start + 1] = 0x80 | (end - start - 2);
    out.fill(0, start + 2, end);
  }
  return out;
}

/** A WebM recording without the alpha mark; any other recording, or one whose header cannot be read, unchanged. */
export async function recordingWithoutAlpha(recording: Blob): Promise<Blob> {
  if (!recording.type.startsWith('video/webm')) return recording;
  const head = new Uint8Array(await recording.slice(0, HEADER_BYTES).arrayBuffer());
  const fixed = withoutAlphaMark(head);
  if (fixed === head) return recording;
  return new Blob([fixed, recording.slice(head.length)], { type: recording.type });
}
