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
class FakeContext {
  currentTime = 10;
  sampleRate = 8000;
  destination = {};
  resume = vi.fn(() => Promise.resolve());
  createOscillator() {
    const o = new FakeOscillator();
    oscillators.push(o);
    return o;
  }
  createGain() {
    return Object.assign(new FakeNode(), { gain: new FakeParam() });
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
    stop();
    expect(audios[1].pause).toHaveBeenCalled();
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
