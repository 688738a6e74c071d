// Synthesises the two call ringtones under public/sounds/ and encodes them with LAME (Debian package `lame`,
// installed by scripts/setup). Each is one loop of the pattern, starting and ending in silence so that the
// gap an MP3 decoder leaves at the seam is never heard. Run `node scripts/make-ringtones.mjs` from web/.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const OUT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../public/sounds");
const RATE = 44100;

/** A note: partials of a struck bar, a soft attack and an exponential fade. */
function bell(samples, { at, freq, dur, peak }) {
  const start = Math.round(at * RATE);
  const length = Math.round(dur * RATE);
  const partials = [
    [1, 1],
    [2, 0.32],
    [3.01, 0.12],
  ];
  for (let i = 0; i < length && start + i < samples.length; i++) {
    const t = i / RATE;
    const attack = Math.min(1, t / 0.008);
    const fade = Math.exp((-5 * t) / dur) * (1 - i / length);
    let v = 0;
    for (const [ratio, gain] of partials) v += gain * Math.sin(2 * Math.PI * freq * ratio * t);
    samples[start + i] += peak * attack * fade * v;
  }
}

/** A steady two-frequency tone with soft edges, like a line's ring-back. */
function tone(samples, { at, freqs, dur, peak }) {
  const start = Math.round(at * RATE);
  const length = Math.round(dur * RATE);
  const edge = 0.04 * RATE;
  for (let i = 0; i < length && start + i < samples.length; i++) {
    const t = i / RATE;
    const envelope = Math.min(1, i / edge, (length - i) / edge);
    let v = 0;
    for (const f of freqs) v += Math.sin(2 * Math.PI * f * t) / freqs.length;
    samples[start + i] += peak * envelope * v;
  }
}

const E5 = 659.25;
const GS5 = 830.61;
const B5 = 987.77;
const E6 = 1318.51;

const RINGTONES = {
  // Someone is calling: a rising arpeggio, twice, then a rest.
  "ringcall.mp3": {
    seconds: 3,
    draw(s) {
      for (const [offset, peak] of [
        [0.05, 0.5],
        [0.85, 0.42],
      ]) {
        [E5, GS5, B5, E6].forEach((freq, i) => bell(s, { at: offset + i * 0.12, freq, dur: 0.55, peak }));
      }
    },
  },
  // The user is calling someone: a quiet ring-back, one second on and two off.
  "calling.mp3": {
    seconds: 3,
    draw(s) {
      tone(s, { at: 0.05, freqs: [440, 480], dur: 1, peak: 0.35 });
    },
  },
};

function wav(samples) {
  const data = Buffer.alloc(samples.length * 2);
  samples.forEach((v, i) => data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, v)) * 32767), i * 2));
  const head = Buffer.alloc(44);
  head.write("RIFF", 0, "latin1");
  head.writeUInt32LE(36 + data.length, 4);
  head.write("WAVEfmt ", 8, "latin1");
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(1, 22);
  head.writeUInt32LE(RATE, 24);
  head.writeUInt32LE(RATE * 2, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write("data", 36, "latin1");
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

mkdirSync(OUT, { recursive: true });
const work = mkdtempSync(path.join(tmpdir(), "ringtones-"));
try {
  for (const [name, { seconds, draw }] of Object.entries(RINGTONES)) {
    const samples = new Float64Array(seconds * RATE);
    draw(samples);
    const source = path.join(work, `${name}.wav`);
    writeFileSync(source, wav(samples));
    execFileSync("lame", ["--quiet", "--noreplaygain", "-m", "m", "-b", "64", source, path.join(OUT, name)]);
    console.log(`public/sounds/${name}`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
