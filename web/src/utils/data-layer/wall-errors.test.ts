import { CombinedGraphQLErrors } from "@apollo/client/errors";
import { describe, expect, it } from "vitest";
import { isWallGoneError, isWrongWorkspaceWallError } from "./wall-errors";

const combined = (...messages: string[]) => new CombinedGraphQLErrors({ data: null, errors: messages.map((message) => ({ message })) });

describe("document-screen error classifiers", () => {
  it.each([
    ["nothing", undefined, false, false],
    ["wrong workspace", combined("Wrong Workspace"), true, false],
    ["wrong wall among others", combined("Something else", "WRONG WALL"), true, false],
    ["deleted document", combined("Cannot return null for non-nullable field Query.getWall."), false, true],
    ["plain error message", new Error("wrong wall"), true, false],
    ["unrelated", combined("Forbidden"), false, false],
  ])("%s", (_label, error, wrongWorkspace, gone) => {
    expect(isWrongWorkspaceWallError(error)).toBe(wrongWorkspace);
    expect(isWallGoneError(error)).toBe(gone);
  });
});
