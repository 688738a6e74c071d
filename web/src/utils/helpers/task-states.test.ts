import { describe, expect, it } from "vitest";
import { isDoneName, resolveDoneState } from "./task-states";

describe("the finishing column", () => {
  it.each([
    ["Completed", true],
    ["  DONE ", true],
    ["closed", true],
    ["Finished", true],
    ["Complete", true],
    ["Shipped", false],
    ["Done soon", false],
    [null, false],
  ])("%j is a finishing name: %s", (name, done) => {
    expect(isDoneName(name)).toBe(done);
  });

  it.each([
    ["no states", [], undefined],
    ["the right-most column when no name finishes", [{ value: "Backlog", position: 1 }, { value: "Shipped", position: 3 }, { value: "Review", position: 2 }], "Shipped"],
    ["the first finishing name by position", [{ value: "Archive", position: 2 }, { value: "Done", position: 1 }], "Done"],
    ["a missing position counts as 0", [{ value: "Later", position: 5 }, { value: "Closed" }, { value: "Done", position: 1 }], "Closed"],
  ])("%s", (_case, states, expected) => {
    expect(resolveDoneState(states)?.value).toBe(expected);
  });
});
