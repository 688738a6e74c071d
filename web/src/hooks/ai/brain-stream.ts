import type { BootstrapEvent, ExtractedValues, ThinkingStep } from '../../utils/helpers/extract-values';
import { decodeAiText, extractValues } from '../../utils/helpers/extract-values';

/**
 * Cuts a stream of UTF-8 chunks into complete lines: a character or a line may be split between two
 * chunks, so everything after the last line feed waits for the next chunk.
 */
export class BrainLineBuffer {
  private decoder = new TextDecoder();
  private rest = '';

  /** The complete lines the chunk finishes (up to and including the last line feed), or "". */
  push(chunk: Uint8Array): string {
    this.rest += this.decoder.decode(chunk, { stream: true });
    const end = this.rest.lastIndexOf('\n');
    if (end < 0) return '';
    const complete = this.rest.slice(0, end + 1);
    this.rest = this.rest.slice(end + 1);
    return complete;
  }

  /** What is left when the stream ends. */
  finish(): string {
    const rest = this.rest + this.decoder.decode();
    this.rest = '';
    return rest;
  }
}

const abortError = (signal: AbortSignal) => signal.reason ?? new DOMException('The operation was aborted.', 'AbortError');

/**
 * Reads an answer's body to its end and hands over the values of each run of complete lines; the rest
 * at the end counts when it is not blank. An abort cancels the stream and rejects with the abort's reason.
 */
export async function readBrainStream(
  body: ReadableStream<Uint8Array>,
  onValues: (values: ExtractedValues) => void,
  signal?: AbortSignal,
): Promise<void> {
  if (signal?.aborted) throw abortError(signal);
  const reader = body.getReader();
  const lines = new BrainLineBuffer();
  const onAbort = () => void reader.cancel(signal?.reason).catch(() => undefined);
  signal?.addEventListener('abort', onAbort, { once: true });
  try {
    for (;;) {
      const { done, value } = await reader.read();
      // A cancelled read ends as if the stream had ended: nothing more counts.
      if (signal?.aborted) throw abortError(signal);
      if (done) break;
      const complete = lines.push(value);
      if (complete) onValues(extractValues(complete));
    }
    const rest = lines.finish();
    if (rest.trim()) onValues(extractValues(rest));
  } finally {
    signal?.removeEventListener('abort', onAbort);
    reader.releaseLock();
  }
}

/** A step whose label is listed updates that entry field by field, in place; new labels are appended in order. */
export function mergeThinkingSteps(current: readonly ThinkingStep[], incoming: readonly ThinkingStep[]): ThinkingStep[] {
  const out = current.slice();
  for (const step of incoming) {
    const at = out.findIndex((s) => s.label === step.label);
    if (at >= 0) out[at] = { ...out[at], ...step };
    else out.push(step);
  }
  return out;
}

export interface StreamProgress {
  setBootstrapEvent: (event: BootstrapEvent | null) => void;
  setLoadingStatus: (status: string) => void;
  setThinkingSteps: (update: (steps: ThinkingStep[]) => ThinkingStep[]) => void;
  /** The answer's text as shown. */
  appendText: (text: string) => void;
}

/** What one run of lines changes in the shown progress and the answer. */
export function applyBrainValues(values: ExtractedValues, to: StreamProgress): void {
  const event = values.bootstrapEvent;
  if (event) to.setBootstrapEvent(event.phase === 'silent' || event.phase === 'ready' ? null : event);
  if (values.loadingStatus !== null) to.setLoadingStatus(values.loadingStatus);
  if (values.thinkingSteps.length) to.setThinkingSteps((steps) => mergeThinkingSteps(steps, values.thinkingSteps));
  if (values.contents.length) to.appendText(decodeAiText(values.contents.join('')));
}
