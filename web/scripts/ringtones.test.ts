import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

const WEB = path.resolve(__dirname, '..');
const PUBLIC = path.join(WEB, 'public');

const BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320];
const RATES = [44100, 48000, 32000];

/** Walks the MPEG-1 Layer III frames of a file; every byte after the tag must belong to a frame. */
function mp3Frames(data: Buffer): { frames: number; rate: number; seconds: number } {
  let at = 0;
  if (data.toString('latin1', 0, 3) === 'ID3') {
    const size = ((data[6] & 0x7f) << 21) | ((data[7] & 0x7f) << 14) | ((data[8] & 0x7f) << 7) | (data[9] & 0x7f);
    at = 10 + size;
  }
  let frames = 0;
  let rate = 0;
  while (at < data.length) {
    const header = data.readUInt32BE(at);
    if (header >>> 21 !== 0x7ff) throw new Error(`no frame at byte ${at}`);
    if (((header >>> 19) & 3) !== 3 || ((header >>> 17) & 3) !== 1) throw new Error(`not MPEG-1 Layer III at byte ${at}`);
    const bitrate = BITRATES[(header >>> 12) & 15];
    rate = RATES[(header >>> 10) & 3];
    if (!bitrate || !rate) throw new Error(`bad frame header at byte ${at}`);
    at += Math.floor((144000 * bitrate) / rate) + ((header >>> 9) & 1);
    frames++;
  }
  if (at !== data.length) throw new Error('the last frame is cut short');
  return { frames, rate, seconds: (frames * 1152) / rate };
}

describe('ringtones', () => {
  const source = readFileSync(path.join(WEB, 'src/js/sounds.ts'), 'utf8');
  const named = [...source.matchAll(/["'](\/sounds\/[^"']+)["']/g)].map((m) => m[1]);

  it('the sound module names both ringtones', () => {
    expect(named.sort()).toEqual(['/sounds/calling.mp3', '/sounds/ringcall.mp3']);
  });

  it.each(['/sounds/calling.mp3', '/sounds/ringcall.mp3'])('%s is a whole MP3 loop of a few seconds', (file) => {
    const full = path.join(PUBLIC, file);
    expect(existsSync(full)).toBe(true);
    const { rate, seconds } = mp3Frames(readFileSync(full));
    expect(rate).toBe(44100);
    expect(seconds).toBeGreaterThan(2);
    expect(seconds).toBeLessThan(5);
  });
});
