import { ApolloClient, ApolloLink, InMemoryCache } from "@apollo/client";
import { Observable, type Subscriber } from "rxjs";
import { describe, expect, it } from "vitest";
import { GET_STATES_PROJECT } from "../../js/graphql/lists";
import { typePolicies } from "../data-layer/cache-policies";
import { MAX_STATES_IN_FLIGHT, requestSpaceStates } from "./space-states";

const space = (n: number) => n.toString(16).padStart(24, "0");
const states = (project: string) => ({
  getStatesProject: [{ __typename: "StateProject", id: `${project}-s`, value: "To do", position: 1, icon: 0 }],
});

/** A client whose state lists answer only when the test says so. */
function heldClient() {
  const asked: string[] = [];
  const open = new Map<string, Subscriber<ApolloLink.Result>>();
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        const project = operation.variables.project as string;
        asked.push(project);
        open.set(project, observer);
      }),
  );
  const client = new ApolloClient({ link, cache: new InMemoryCache({ typePolicies }) });
  const settle = async (project: string, fail = false) => {
    const observer = open.get(project)!;
    open.delete(project);
    if (fail) observer.error(new Error("down"));
    else {
      observer.next({ data: states(project) });
      observer.complete();
    }
    // Lets the query's promise and the queue's next step run.
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { client, asked, open, settle };
}

describe("requestSpaceStates", () => {
  it("asks for at most six lists at once, in the order the spaces were shown", async () => {
    const { client, asked, open, settle } = heldClient();
    for (let n = 0; n < 20; n++) requestSpaceStates(client, space(n));
    expect(open.size).toBe(MAX_STATES_IN_FLIGHT);
    expect(asked).toEqual([0, 1, 2, 3, 4, 5].map(space));
    await settle(space(2));
    expect(open.size).toBe(MAX_STATES_IN_FLIGHT);
    expect(asked.at(-1)).toBe(space(6));
    expect(client.readQuery({ query: GET_STATES_PROJECT, variables: { project: space(2) } })).toEqual(states(space(2)));
  });

  it("puts the opened space ahead of those still waiting, and asks for each space once", async () => {
    const { client, asked, settle } = heldClient();
    for (let n = 0; n < 10; n++) requestSpaceStates(client, space(n));
    requestSpaceStates(client, space(3));
    requestSpaceStates(client, space(9), { first: true });
    await settle(space(0));
    expect(asked).toEqual([0, 1, 2, 3, 4, 5, 9].map(space));
  });

  it("does not ask again for a cached list, and asks again after a failure", async () => {
    const { client, asked, settle } = heldClient();
    requestSpaceStates(client, space(1));
    requestSpaceStates(client, space(2));
    await settle(space(1));
    await settle(space(2), true);
    requestSpaceStates(client, space(1));
    requestSpaceStates(client, space(2));
    expect(asked).toEqual([1, 2, 2].map(space));
  });
});

describe("requestSpaceStates of a space the server has not answered for", () => {
  it("asks nothing under the temporary id, and asks once the real id is known", async () => {
    const { client, asked } = heldClient();
    requestSpaceStates(client, "temp-project-1765000000000", { first: true });
    expect(asked).toEqual([]);
    requestSpaceStates(client, space(1));
    expect(asked).toEqual([space(1)]);
  });
});
