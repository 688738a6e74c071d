import { InMemoryCache } from "@apollo/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FRAME_WRITE_BUDGET_MS, flushFrameWrites, MAX_REST_MS, writeInFrame } from "./live-batch";

describe("pushes written with the frames", () => {
  let clock = 1000;
  let cache: InMemoryCache;
  let batches = 0;
  const written: string[] = [];
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
    clock = 1000;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
    cache = new InMemoryCache();
    batches = 0;
    written.length = 0;
    const batch = cache.batch.bind(cache);
    vi.spyOn(cache, "batch").mockImplementation((options) => {
      batches += 1;
      return batch(options);
    });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
  const frame = () => {
    clock += 16;
    vi.advanceTimersByTime(16);
  };
  /** A push whose write takes `ms`. */
  const push = (name: string, ms = 1) =>
    writeInFrame(cache, () => {
      written.push(name);
      clock += ms;
    });

  it("a frame writes what arrived before it in one batch, in arrival order", () => {
    for (const name of ["a", "b", "c"]) push(name);
    expect(written).toEqual([]);
    frame();
    expect(written).toEqual(["a", "b", "c"]);
    expect(batches).toBe(1);
  });

  it("a frame writes for its budget only; the rest follows with the next frames, ahead of later pushes", () => {
    const slow = FRAME_WRITE_BUDGET_MS / 2 + 1;
    for (const name of ["a", "b", "c", "d", "e"]) push(name, slow);
    frame();
    expect(written).toEqual(["a", "b"]);
    push("f");
    frame();
    expect(written).toEqual(["a", "b", "c", "d"]);
    frame();
    expect(written).toEqual(["a", "b", "c", "d", "e", "f"]);
    expect(batches).toBe(3);
  });

  it.each([
    ["a quick write: the next pushes go with the next frame", 0, 16],
    ["a write of 30 ms: the next pushes wait as long, then go together", 30, 32],
    ["a long write: the rest is capped", 1000, Math.ceil(MAX_REST_MS / 16) * 16],
  ])("after %s", (_label, cost, writtenAt) => {
    push("first", cost);
    frame();
    push("second");
    let waited = 0;
    while (waited + 16 < writtenAt) {
      frame();
      waited += 16;
      push(`during ${waited}`);
    }
    expect(written).toEqual(["first"]);
    frame();
    expect(written.slice(0, 2)).toEqual(["first", "second"]);
    expect(written).toHaveLength(2 + Math.floor((writtenAt - 16) / 16));
    expect(batches).toBe(2);
  });

  it("a write that cannot wait takes everything queued at once", () => {
    for (const name of ["a", "b", "c"]) push(name, FRAME_WRITE_BUDGET_MS);
    flushFrameWrites(cache);
    expect(written).toEqual(["a", "b", "c"]);
    expect(batches).toBe(1);
  });
});
