import { ApolloClient, ApolloLink, InMemoryCache, gql } from "@apollo/client";
import { Observable } from "rxjs";
import { describe, expect, it } from "vitest";
import { createConnectionCallback } from "./client";

const SPACES = gql`
  query GetProjects {
    getProjects {
      id
      name
    }
  }
`;
const USER = gql`
  query GetUser {
    getUser {
      id
    }
  }
`;

describe("connection callback", () => {
  it("the first open re-fetches nothing; every later open re-fetches the active watched queries", async () => {
    const sent: string[] = [];
    const link = new ApolloLink(
      (operation) =>
        new Observable((observer) => {
          sent.push(operation.operationName ?? "");
          const data =
            operation.operationName === "GetProjects"
              ? { getProjects: [{ __typename: "Project", id: "p1", name: `name ${sent.length}` }] }
              : { getUser: { __typename: "User", id: "u1" } };
          observer.next({ data });
          observer.complete();
        }),
    );
    const client = new ApolloClient({ link, cache: new InMemoryCache() });
    const watched = client.watchQuery({ query: SPACES });
    const seen: unknown[] = [];
    watched.subscribe(({ data }) => seen.push(data));
    client.cache.writeQuery({ query: USER, data: { getUser: { __typename: "User", id: "u1" } } });
    client.watchQuery({ query: USER, fetchPolicy: "cache-only" }).subscribe(() => undefined);
    await new Promise((r) => setTimeout(r, 0));
    expect(sent).toEqual(["GetProjects"]);

    const onOpened = createConnectionCallback(() => client);
    onOpened();
    await new Promise((r) => setTimeout(r, 0));
    expect(sent).toEqual(["GetProjects"]);

    onOpened();
    await new Promise((r) => setTimeout(r, 0));
    onOpened();
    await new Promise((r) => setTimeout(r, 0));
    expect(sent).toEqual(["GetProjects", "GetProjects", "GetProjects"]);
    expect(seen.at(-1)).toMatchObject({ getProjects: [{ name: "name 3" }] });
  });
});
