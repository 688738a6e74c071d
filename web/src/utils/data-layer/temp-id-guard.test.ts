import { ApolloClient, ApolloLink, InMemoryCache, gql } from "@apollo/client";
import { Observable } from "rxjs";
import { describe, expect, it, vi } from "vitest";
import { createErrorLink } from "./error-rules";
import { createTempIdGuard, findTempId } from "./temp-id-guard";

describe("findTempId", () => {
  it.each<[string, unknown, string | undefined]>([
    ["a space under its temporary id", { project: "temp-project-1765000000000" }, "temp-project-1765000000000"],
    ["a message without a client id", { id: "temp-1765000000000" }, "temp-1765000000000"],
    ["one of a list of ids", { users: ["64b000000000000000000001", "temp-user-1765000000000"] }, "temp-user-1765000000000"],
    ["an id inside an input object", { input: { state: { id: "temp-state-1765000000000" } } }, "temp-state-1765000000000"],
    ["server ids and client ids", { project: "64b000000000000000000001", id: "cmj8x2k1q0abcdefghijklmno" }, undefined],
    ["a text that merely begins like one", { name: "temp-notes", body: "temp-1765000000000 is an odd title" }, undefined],
    ["no variables", undefined, undefined],
  ])("%s", (_, variables, expected) => {
    expect(findTempId(variables)).toBe(expected);
  });
});

const STATES = gql`
  query GetStatesProject($project: ID) {
    getStatesProject(project: $project) {
      id
    }
  }
`;

describe("the temporary-id guard", () => {
  it("keeps an operation that names a temporary id from the server and from the error toast; others go out", async () => {
    const sent: unknown[] = [];
    const toast = vi.fn();
    const server = new ApolloLink(
      (operation) =>
        new Observable((observer) => {
          sent.push(operation.variables);
          observer.next({ data: { getStatesProject: [{ __typename: "StateProject", id: "s1" }] } });
          observer.complete();
        }),
    );
    const errorLink = createErrorLink({
      refresh: async () => undefined,
      stamp: () => null,
      toast,
      endSession: () => undefined,
      isMeetingRoomPage: () => false,
    });
    const client = new ApolloClient({ link: ApolloLink.from([createTempIdGuard(), errorLink, server]), cache: new InMemoryCache() });
    const debug = vi.spyOn(console, "debug").mockImplementation(() => undefined);

    const refused = await client.query({ query: STATES, variables: { project: "temp-project-1765000000000" } }).catch((e: unknown) => e);
    expect(refused).toBeInstanceOf(Error);
    expect(String(refused)).toContain("temp-project-1765000000000");
    expect(sent).toEqual([]);
    expect(toast).not.toHaveBeenCalled();

    const answered = await client.query({ query: STATES, variables: { project: "64b000000000000000000001" } });
    expect(answered.data).toEqual({ getStatesProject: [{ __typename: "StateProject", id: "s1" }] });
    expect(sent).toEqual([{ project: "64b000000000000000000001" }]);
    debug.mockRestore();
  });
});
