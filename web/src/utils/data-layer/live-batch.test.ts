import { InMemoryCache } from "@apollo/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MAX_REST_MS, writeInFrame } from "./live-batch";

describe("pushes written with the frames", () => {
  let clock = 1000;
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
    clock = 1000;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
  /** Lets `ms` of frames go by. */
  const frames = (ms: number) => {
    for (let t = 0; t < ms; t += 16) {
      clock += 16;
      vi.advanceTimersByTime(16);
    }
  };

  it.each([
    ["a quick write: the next pushes go with the next frame", 0, 16],
    ["a write of 40 ms: the next pushes wait as long, and then go together", 40, 40],
    ["a very long write: the rest is capped", 1000, MAX_REST_MS],
  ])("%s", (_label, cost, writtenAfter) => {
    const cache = new InMemoryCache();
    const written: string[] = [];
    let batches = 0;
    const batch = cache.batch.bind(cache);
    vi.spyOn(cache, "batch").mockImplementation((options) => {
      batches += 1;
      return batch(options);
    });
    writeInFrame(cache, () => {
      written.push("first");
      clock += cost;
    });
    frames(16);
    expect(written).toEqual(["first"]);

    writeInFrame(cache, () => written.push("second"));
    frames(writtenAfter - 16);
    if (writtenAfter > 16) {
      expect(written).toEqual(["first"]);
      writeInFrame(cache, () => written.push("third"));
    }
    frames(16);
    expect(written).toEqual(writtenAfter > 16 ? ["first", "second", "third"] : ["first", "second"]);
    expect(batches).toBe(2);
  });
});
