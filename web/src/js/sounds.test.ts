import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

class FakeParam {
  setValueAtTime = vi.fn();
  linearRampToValueAtTime = vi.fn();
  exponentialRampToValueAtTime = vi.fn();
}
class FakeNode {
  connect = vi.fn((next: unknown) => next);
}
class FakeOscillator extends FakeNode {
  type = "sine";
  frequency = new FakeParam();
  start = vi.fn();
  stop = vi.fn();
}
const oscillators: FakeOscillator[] = [];
const gains: { gain: FakeParam }[] = [];
const contexts: FakeContext[] = [];
class FakeContext {
  currentTime = 10;
  sampleRate = 8000;
  destination = {};
  resume = vi.fn(() => Promise.resolve());
  buffers: Float32Array[] = [];
  filters: { type: string; Q: { value: number }; frequency: FakeParam }[] = [];
  sources: { start: ReturnType<typeof vi.fn>; stop: ReturnType<typeof vi.fn> }[] = [];
  constructor() {
    contexts.push(this);
  }
  createOscillator() {
    const o = new FakeOscillator();
    oscillators.push(o);
    return o;
  }
  createGain() {
    const g = Object.assign(new FakeNode(), { gain: new FakeParam() });
    gains.push(g);
    return g;
  }
  createBuffer(_channels: number, length: number) {
    const data = new Float32Array(length);
    this.buffers.push(data);
    return { getChannelData: () => data };
  }
  createBiquadFilter() {
    const f = Object.assign(new FakeNode(), { type: "", Q: { value: 0 }, frequency: new FakeParam() });
    this.filters.push(f);
    return f;
  }
  createBufferSource() {
    const s = Object.assign(new FakeNode(), { buffer: null, start: vi.fn(), stop: vi.fn() });
    this.sources.push(s);
    return s;
  }
}
const audios: { src: string; loop: boolean; volume: number; pause: ReturnType<typeof vi.fn> }[] = [];
class FakeAudio {
  loop = false;
  volume = 1;
  pause = vi.fn();
  constructor(public src: string) {
    audios.push(this);
  }
  play = () => Promise.reject(new Error("autoplay blocked"));
}

describe("sounds", () => {
  beforeEach(() => {
    vi.resetModules();
    oscillators.length = 0;
    gains.length = 0;
    contexts.length = 0;
    audios.length = 0;
    vi.stubGlobal("AudioContext", FakeContext);
    vi.stubGlobal("Audio", FakeAudio);
  });
  afterEach(() => vi.unstubAllGlobals());

  it("message plays its two notes, scheduled from the context's time", async () => {
    const { sound } = await import("./sounds");
    sound("message");
    expect(oscillators.map((o) => o.frequency.setValueAtTime.mock.calls[0])).toEqual([
      [784, 10],
      [1046.5, 10.055],
    ]);
    expect(oscillators[0].stop).toHaveBeenCalledWith(expect.closeTo(10.11, 6));
  });

  // Each note: waveform, frequency, start (from the context's time 10), peak, end.
  it.each<[string, (m: typeof import("./sounds")) => void, [string, number, number, number, number][]]>([
    ["notification", (m) => m.sound("notification"), [["triangle", 880, 10, 0.045, 10.28], ["sine", 1318.5, 10.02, 0.02, 10.24]]],
    ["chime", (m) => m.chime(), [["sine", 880, 10, 0.06, 10.32], ["sine", 1318.5, 10.085, 0.06, 10.405]]],
    ["sparkle", (m) => m.sparkle(), [["triangle", 659.25, 10, 0.035, 10.14], ["triangle", 987.77, 10.06, 0.04, 10.22], ["sine", 1318.5, 10.12, 0.03, 10.32]]],
    ["joined", (m) => m.joined(), [["triangle", 523.25, 10, 0.05, 10.18], ["triangle", 783.99, 10.1, 0.05, 10.36]]],
    ["left", (m) => m.left(), [["triangle", 783.99, 10, 0.045, 10.18], ["triangle", 523.25, 10.1, 0.045, 10.4]]],
  ])("%s: its notes rise to their peak and fade to silence by their end", async (_name, play, notes) => {
    const sounds = await import("./sounds");
    play(sounds);
    expect(oscillators).toHaveLength(notes.length);
    notes.forEach(([type, freq, start, peak, end], i) => {
      const [osc, gain] = [oscillators[i], gains[i].gain];
      expect(osc.type).toBe(type);
      expect(osc.frequency.setValueAtTime).toHaveBeenCalledWith(freq, expect.closeTo(start, 6));
      expect(gain.setValueAtTime).toHaveBeenCalledWith(0, expect.closeTo(start, 6));
      expect(gain.linearRampToValueAtTime).toHaveBeenCalledWith(peak, expect.closeTo(start + Math.min(0.015, (end - start) / 3), 6));
      expect(gain.exponentialRampToValueAtTime).toHaveBeenCalledWith(0.0001, expect.closeTo(end, 6));
      expect(osc.start).toHaveBeenCalledWith(expect.closeTo(start, 6));
      expect(osc.stop).toHaveBeenCalledWith(expect.closeTo(end + 0.02, 6));
    });
  });

  it("one context for the page, asked to resume on every sound", async () => {
    const sounds = await import("./sounds");
    sounds.sound("message");
    sounds.chime();
    expect(contexts).toHaveLength(1);
    expect(contexts[0].resume).toHaveBeenCalledTimes(2);
  });

  it("crumble: fading noise through a falling band-pass, gone after 0.75 s", async () => {
    const { crumble } = await import("./sounds");
    crumble();
    const [ctx] = contexts;
    const [noise] = ctx.buffers;
    expect(noise).toHaveLength(Math.floor(0.75 * 8000));
    expect(Math.max(...noise.map(Math.abs))).toBeLessThanOrEqual(1);
    expect(Math.max(...noise.slice(-600).map(Math.abs))).toBeLessThan(0.04);
    const [filter] = ctx.filters;
    expect([filter.type, filter.Q.value]).toEqual(["bandpass", 0.8]);
    expect(filter.frequency.setValueAtTime).toHaveBeenCalledWith(2600, 10);
    expect(filter.frequency.exponentialRampToValueAtTime).toHaveBeenCalledWith(420, expect.closeTo(10.7, 6));
    expect(gains[0].gain.linearRampToValueAtTime).toHaveBeenCalledWith(0.05, expect.closeTo(10.03, 6));
    expect(gains[0].gain.exponentialRampToValueAtTime).toHaveBeenCalledWith(0.0001, expect.closeTo(10.72, 6));
    expect(ctx.sources[0].start).toHaveBeenCalledWith(10);
    expect(ctx.sources[0].stop).toHaveBeenCalledWith(expect.closeTo(10.75, 6));
  });

  it("a ringtone twice loops once at 0.45; stop ends it; a blocked start stays silent", async () => {
    const { sound, stop } = await import("./sounds");
    stop();
    sound("ringing");
    sound("ringing");
    expect(audios.map((a) => [a.src, a.loop, a.volume])).toEqual([
      ["/sounds/ringcall.mp3", true, 0.45],
      ["/sounds/ringcall.mp3", true, 0.45],
    ]);
    expect(audios[0].pause).toHaveBeenCalled();
    // The other ringtone takes its place.
    sound("calling");
    expect(audios[1].pause).toHaveBeenCalled();
    expect([audios[2].src, audios[2].loop, audios[2].volume]).toEqual(["/sounds/calling.mp3", true, 0.45]);
    stop();
    expect(audios[2].pause).toHaveBeenCalled();
  });

  it("other names and a page without audio do nothing", async () => {
    const { sound } = await import("./sounds");
    sound("whistle");
    expect(oscillators).toHaveLength(0);
    vi.stubGlobal("AudioContext", undefined);
    vi.resetModules();
    const again = await import("./sounds");
    expect(() => again.sound("notification")).not.toThrow();
    expect(oscillators).toHaveLength(0);
  });
});
