import { gql, InMemoryCache } from "@apollo/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FRAME_WRITE_BUDGET_MS, flushFrameWrites, MAX_GROUP, MAX_REST_MS, writeInFrame, writePushesInFrame } from "./live-batch";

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

describe("pushes handled together", () => {
  const SUB = gql`
    subscription S($team: ID!) {
      subThing(team: $team) {
        id
        name
      }
    }
  `;
  const OTHER = gql`
    subscription O {
      subOther {
        id
      }
    }
  `;
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("pushes that follow one another are stored, then handled in one call each run, in arrival order", () => {
    const cache = new InMemoryCache();
    const calls: string[][] = [];
    const thing = (id: string, team = "t1") =>
      writePushesInFrame(cache, SUB, { team }, { subThing: { __typename: "Thing", id, name: `Thing ${id}` } }, id, (ids) => {
        // Every push of the run is stored before the run is handled.
        for (const each of ids) expect(cache.extract()[`Thing:${each}`]).toMatchObject({ name: `Thing ${each}` });
        calls.push(ids);
      });
    thing("a");
    thing("b");
    writeInFrame(cache, () => calls.push(["other"]));
    thing("c");
    thing("d", "t2");
    for (let i = 0; i < MAX_GROUP + 1; i++) thing(`n${i}`, "t2");
    expect(calls).toEqual([]);
    flushFrameWrites(cache);
    expect(calls).toEqual([
      ["a", "b"],
      ["other"],
      ["c"],
      ["d", ...Array.from({ length: MAX_GROUP - 1 }, (_, i) => `n${i}`)],
      [`n${MAX_GROUP - 1}`, `n${MAX_GROUP}`],
    ]);
  });

  it("a record pushed again before its first push was written is written once, newest, in the first's place", () => {
    const cache = new InMemoryCache();
    const calls: string[][] = [];
    const writes = vi.spyOn(cache, "write");
    const thing = (id: string, name: string, team = "t1") =>
      writePushesInFrame(cache, SUB, { team }, { subThing: { __typename: "Thing", id, name } }, `${id}=${name}`, (each) => calls.push(each));
    thing("a", "1");
    thing("b", "1");
    writeInFrame(cache, () => calls.push(["other"]));
    thing("a", "2");
    // Another team's subscription is another stream: its push of the same record stays.
    thing("a", "3", "t2");
    flushFrameWrites(cache);
    expect(calls).toEqual([["a=2", "b=1"], ["other"], ["a=3"]]);
    expect(writes).toHaveBeenCalledTimes(3);
    expect(cache.extract()["Thing:a"]).toMatchObject({ name: "3" });
    // Once written, a push of the record is a new change again.
    thing("a", "4");
    flushFrameWrites(cache);
    expect(calls.at(-1)).toEqual(["a=4"]);
  });

  it("a push that cannot be stored is left out of its run; the others are handled", () => {
    const cache = new InMemoryCache();
    const calls: string[][] = [];
    const push = (id: string, result: Record<string, unknown>) => writePushesInFrame(cache, OTHER, undefined, result, id, (ids) => calls.push(ids));
    const write = cache.write.bind(cache);
    vi.spyOn(cache, "write").mockImplementation((options) => {
      if ((options.result as { subOther: { id: string } }).subOther.id === "bad") throw new Error("cannot store");
      return write(options);
    });
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    for (const id of ["a", "bad", "c"]) push(id, { subOther: { __typename: "Other", id } });
    flushFrameWrites(cache);
    expect(calls).toEqual([["a", "c"]]);
  });
});
