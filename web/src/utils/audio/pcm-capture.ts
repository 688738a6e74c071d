// Microphone audio as the speech recognisers take it: 16 kHz, 16-bit signed
// little-endian mono PCM. Dictation and the stand-in builds' meetings capture it.

export const PCM_SAMPLE_RATE = 16000;

// Runs on the audio rendering thread: posts a copy of each block of the first channel.
const CAPTURE_WORKLET = `class SpeechCapture extends AudioWorkletProcessor {
  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (channel) this.port.postMessage(channel.slice(0));
    return true;
  }
}
registerProcessor('speech-capture', SpeechCapture);`;

/** Joins float blocks into 16-bit signed little-endian PCM. */
export function toPcm16(blocks: readonly Float32Array[]): Uint8Array<ArrayBuffer> {
  const total = blocks.reduce((n, b) => n + b.length, 0);
  const view = new DataView(new ArrayBuffer(total * 2));
  let offset = 0;
  for (const block of blocks) {
    for (const sample of block) {
      const s = Math.max(-1, Math.min(1, sample));
      view.setInt16(offset, s < 0 ? s * 32768 : s * 32767, true);
      offset += 2;
    }
  }
  return new Uint8Array(view.buffer);
}

/** A node of `context` that hands each block of its input to `onBlock`; fails where audio worklets are missing. */
export async function pcmCaptureNode(context: AudioContext, onBlock: (block: Float32Array) => void): Promise<AudioWorkletNode> {
  if (typeof AudioWorkletNode === 'undefined' || !context.audioWorklet) throw new Error('Audio worklets are not supported');
  const url = URL.createObjectURL(new Blob([CAPTURE_WORKLET], { type: 'application/javascript' }));
  try {
    await context.audioWorklet.addModule(url);
  } finally {
    URL.revokeObjectURL(url);
  }
  const node = new AudioWorkletNode(context, 'speech-capture');
  node.port.onmessage = (e: MessageEvent<Float32Array>) => onBlock(e.data);
  return node;
}
