import { describe, expect, it, vi } from 'vitest';
import type { ExtractedValues, ThinkingStep } from '../../utils/helpers/extract-values';
import { applyBrainValues, BrainLineBuffer, mergeThinkingSteps, readBrainStream, type StreamProgress } from './brain-stream';

const bytes = (text: string) => new TextEncoder().encode(text);

/** A body that delivers these chunks, then ends or (with `failWith`) breaks. */
function body(chunks: Uint8Array[], failWith?: Error) {
  const cancelled = vi.fn();
  let i = 0;
  const stream = new ReadableStream<Uint8Array>({
    pull(controller) {
      if (i < chunks.length) controller.enqueue(chunks[i++]);
      else if (failWith) controller.error(failWith);
      else controller.close();
    },
    cancel: cancelled,
  });
  return { stream, cancelled };
}

/** What the whole stream amounts to, as the conversation stream takes it in. */
async function play(chunks: Uint8Array[]) {
  const state = { text: '', status: null as string | null, steps: [] as ThinkingStep[], event: undefined as unknown, batches: 0 };
  const to: StreamProgress = {
    appendText: (t) => (state.text += t),
    setLoadingStatus: (s) => (state.status = s),
    setThinkingSteps: (update) => (state.steps = update(state.steps)),
    setBootstrapEvent: (e) => (state.event = e),
  };
  await readBrainStream(body(chunks).stream, (values) => {
    state.batches++;
    applyBrainValues(values, to);
  });
  return state;
}

const ANSWER = [
  'bootstrapping: {"stage":"bootstrap","phase":"indexing","done":1,"total":4}',
  'loading: Reading the board',
  'thinking: {"label":"Reading","status":"active","detail":"Tasks"}',
  'data: "Café \\"ünïcode\\" ✓"',
  'thinking: {"label":"Reading","status":"completed","duration":0.5}',
  'data: "\\nsecond line" " and more"',
  'event: ping',
  'loading: Writing',
].join('\n') + '\n';
const WHOLE = {
  text: 'Café "ünïcode" ✓\nsecond line and more',
  status: 'Writing',
  steps: [{ label: 'Reading', status: 'completed', detail: 'Tasks', duration: 0.5 }],
  event: { stage: 'bootstrap', phase: 'indexing', done: 1, total: 4 },
};

describe('the answer stream', () => {
  it('whole in one chunk', async () => {
    expect(await play([bytes(ANSWER)])).toMatchObject({ ...WHOLE, batches: 1 });
  });

  it('cut at every byte gives the same answer, multi-byte characters and escapes split included', async () => {
    const all = bytes(ANSWER);
    for (let cut = 1; cut < all.length; cut++) {
      const got = await play([all.slice(0, cut), all.slice(cut)]);
      expect({ text: got.text, status: got.status, steps: got.steps, event: got.event }, `cut at ${cut}`).toEqual(WHOLE);
    }
  });

  it('one byte per chunk gives the same answer', async () => {
    const got = await play([...bytes(ANSWER)].map((b) => Uint8Array.of(b)));
    expect(got).toMatchObject(WHOLE);
  });

  it.each([
    ['a last line without a line feed counts at the end', 'data: "a"\ndata: "b"', { text: 'ab', batches: 2 }],
    ['a blank rest at the end is not handed over', 'data: "a"\n  ', { text: 'a', batches: 1 }],
    ['chunks without a line feed wait for the rest of their line', 'data: "no end yet', { text: '', batches: 1 }],
    ['only unknown line kinds', 'event: x\nid: 3\n\n', { text: '', status: null, steps: [], batches: 1 }],
    ['a malformed step is skipped, the stream goes on', 'thinking: {oops\ndata: "still here"\n', { text: 'still here', steps: [] }],
  ])('%s', async (_name, text, expected) => {
    expect(await play([bytes(text)])).toMatchObject(expected);
  });

  it('a stream that breaks hands over what came before and then fails', async () => {
    const seen: ExtractedValues[] = [];
    const broken = body([bytes('data: "half"\ndata: "cut')], new TypeError('network error'));
    await expect(readBrainStream(broken.stream, (v) => seen.push(v))).rejects.toThrow('network error');
    expect(seen.flatMap((v) => v.contents)).toEqual(['half']);
  });

  it('an abort cancels the stream at once and nothing after it counts', async () => {
    const controller = new AbortController();
    let push!: (chunk: Uint8Array) => void;
    const cancelled = vi.fn();
    const stream = new ReadableStream<Uint8Array>({
      start(c) {
        push = (chunk) => c.enqueue(chunk);
      },
      cancel: cancelled,
    });
    const seen: string[] = [];
    const reading = readBrainStream(stream, (v) => seen.push(...v.contents), controller.signal);
    push(bytes('data: "first"\n'));
    await vi.waitFor(() => expect(seen).toEqual(['first']));
    controller.abort();
    await expect(reading).rejects.toMatchObject({ name: 'AbortError' });
    expect(cancelled).toHaveBeenCalledTimes(1);
    expect(() => push(bytes('data: "late"\n'))).toThrow();
    expect(seen).toEqual(['first']);
  });

  it('an abort before reading starts reads nothing', async () => {
    const controller = new AbortController();
    controller.abort();
    const seen = vi.fn();
    await expect(readBrainStream(body([bytes('data: "x"\n')]).stream, seen, controller.signal)).rejects.toMatchObject({ name: 'AbortError' });
    expect(seen).not.toHaveBeenCalled();
  });
});

describe('BrainLineBuffer', () => {
  it('keeps a multi-byte character cut between chunks whole', () => {
    const lines = new BrainLineBuffer();
    const euro = bytes('€\n');
    expect(lines.push(euro.slice(0, 1))).toBe('');
    expect(lines.push(euro.slice(1, 2))).toBe('');
    expect(lines.push(euro.slice(2))).toBe('€\n');
    expect(lines.finish()).toBe('');
  });
});

describe('progress from the stream', () => {
  it('a step that repeats a label updates it in place, field by field; new labels come after, in order', () => {
    const steps = mergeThinkingSteps(
      [{ label: 'A', status: 'active', detail: 'x' }, { label: 'B', status: 'active' }],
      [{ label: 'C' }, { label: 'A', status: 'completed', duration: 2 }, { label: 'D' }],
    );
    expect(steps).toEqual([{ label: 'A', status: 'completed', detail: 'x', duration: 2 }, { label: 'B', status: 'active' }, { label: 'C' }, { label: 'D' }]);
  });

  it.each([
    ['checking', true],
    ['discovering', true],
    ['indexing', true],
    ['ready', false],
    ['silent', false],
  ] as const)('a preparation event with phase %s shows: %s', (phase, shown) => {
    const setBootstrapEvent = vi.fn();
    const event = { stage: 'bootstrap' as const, phase };
    applyBrainValues({ contents: [], loadingStatus: null, thinkingSteps: [], bootstrapEvent: event }, {
      setBootstrapEvent, setLoadingStatus: vi.fn(), setThinkingSteps: vi.fn(), appendText: vi.fn(),
    });
    expect(setBootstrapEvent).toHaveBeenCalledWith(shown ? event : null);
  });

  it('two statuses in one chunk: the second wins', async () => {
    expect((await play([bytes('loading: one\nloading: two\n')])).status).toBe('two');
  });
});
