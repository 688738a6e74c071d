// The one sound module: looping ringtones from files, short sounds synthesised.

type Wave = OscillatorType;
interface Note {
  freq: number;
  at: number;
  dur: number;
  peak: number;
  type?: Wave;
  glide?: number;
}

const RINGTONES: Record<string, string> = { ringing: "/sounds/ringcall.mp3", calling: "/sounds/calling.mp3" };

const SHORT: Record<string, Note[]> = {
  message: [
    { freq: 784, at: 0, dur: 0.09, peak: 0.035 },
    { freq: 1046.5, at: 0.055, dur: 0.11, peak: 0.03 },
  ],
  notification: [
    { freq: 880, at: 0, dur: 0.28, peak: 0.045, type: "triangle" },
    { freq: 1318.5, at: 0.02, dur: 0.22, peak: 0.02 },
  ],
  chime: [
    { freq: 880, at: 0, dur: 0.32, peak: 0.06 },
    { freq: 1318.5, at: 0.085, dur: 0.32, peak: 0.06 },
  ],
  sparkle: [
    { freq: 659.25, at: 0, dur: 0.14, peak: 0.035, type: "triangle" },
    { freq: 987.77, at: 0.06, dur: 0.16, peak: 0.04, type: "triangle" },
    { freq: 1318.5, at: 0.12, dur: 0.2, peak: 0.03 },
  ],
  joined: [
    { freq: 523.25, at: 0, dur: 0.18, peak: 0.05, type: "triangle" },
    { freq: 783.99, at: 0.1, dur: 0.26, peak: 0.05, type: "triangle" },
  ],
  left: [
    { freq: 783.99, at: 0, dur: 0.18, peak: 0.045, type: "triangle" },
    { freq: 523.25, at: 0.1, dur: 0.3, peak: 0.045, type: "triangle" },
  ],
};

let context: AudioContext | null = null;
let ringtone: HTMLAudioElement | null = null;

function audioContext(): AudioContext | null {
  const Ctor =
    (globalThis as { AudioContext?: typeof AudioContext }).AudioContext ??
    (globalThis as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  if (!Ctor) return null;
  try {
    context ??= new Ctor();
    // A page not yet interacted with keeps the context suspended; ask every time.
    void context.resume?.().catch(() => undefined);
    return context;
  } catch {
    return null;
  }
}

function playNote(ctx: AudioContext, note: Note): void {
  const start = ctx.currentTime + note.at;
  const end = start + note.dur;
  const osc = ctx.createOscillator();
  osc.type = note.type ?? "sine";
  osc.frequency.setValueAtTime(note.freq, start);
  if (note.glide) osc.frequency.exponentialRampToValueAtTime(note.glide, end);
  const gain = ctx.createGain();
  gain.gain.setValueAtTime(0, start);
  gain.gain.linearRampToValueAtTime(note.peak, start + Math.min(0.015, note.dur / 3));
  gain.gain.exponentialRampToValueAtTime(0.0001, end);
  osc.connect(gain).connect(ctx.destination);
  osc.start(start);
  osc.stop(end + 0.02);
}

function playShort(name: string): void {
  try {
    const ctx = audioContext();
    if (!ctx) return;
    for (const note of SHORT[name]) playNote(ctx, note);
  } catch {
    // silence, never an error
  }
}

/** Stops the ringtone that is playing, if any. */
export function stop(): void {
  if (!ringtone) return;
  try {
    ringtone.pause();
  } catch {
    // already gone
  }
  ringtone = null;
}

/** `ringing` or `calling` start that ringtone; `message` or `notification` play a short sound. */
export function sound(name: string): void {
  if (name in RINGTONES) {
    stop();
    try {
      const audio = new Audio(RINGTONES[name]);
      audio.loop = true;
      audio.volume = 0.45;
      ringtone = audio;
      void audio.play()?.catch(() => undefined);
    } catch {
      ringtone = null;
    }
    return;
  }
  if (name === "message" || name === "notification") playShort(name);
}

export const chime = () => playShort("chime");
export const sparkle = () => playShort("sparkle");
export const joined = () => playShort("joined");
export const left = () => playShort("left");

/** Sand pouring away: filtered, fading noise. */
export function crumble(): void {
  try {
    const ctx = audioContext();
    if (!ctx) return;
    const n = Math.floor(0.75 * ctx.sampleRate);
    const buffer = ctx.createBuffer(1, n, ctx.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < n; i++) data[i] = (Math.random() * 2 - 1) * Math.pow(1 - i / n, 1.5);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    const filter = ctx.createBiquadFilter();
    filter.type = "bandpass";
    filter.Q.value = 0.8;
    const t = ctx.currentTime;
    filter.frequency.setValueAtTime(2600, t);
    filter.frequency.exponentialRampToValueAtTime(420, t + 0.7);
    const gain = ctx.createGain();
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(0.05, t + 0.03);
    gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.72);
    source.connect(filter).connect(gain).connect(ctx.destination);
    source.start(t);
    source.stop(t + 0.75);
  } catch {
    // silence
  }
}
