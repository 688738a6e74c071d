import { ApolloClient, ApolloLink, InMemoryCache, gql } from "@apollo/client";
import { Observable } from "rxjs";
import { describe, expect, it } from "vitest";
import { createConnectionCallback, lazyLink } from "./client";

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

describe("lazyLink", () => {
  const ticked = { data: { tick: 1 } };
  const SUB = gql`
    subscription Tick {
      tick
    }
  `;
  /** A real link behind the lazy one, counting its loads and the operations it was handed. */
  function behind() {
    const seen: string[] = [];
    let loads = 0;
    let fail = false;
    const real = new ApolloLink((operation) => {
      seen.push(operation.operationName ?? "");
      return new Observable((observer) => {
        observer.next(ticked);
        observer.complete();
      });
    });
    const load = async () => {
      loads += 1;
      if (fail) throw new Error("chunk unavailable");
      return real;
    };
    const client = new ApolloClient({ link: lazyLink(load), cache: new InMemoryCache() });
    return { client, seen, loads: () => loads, failNext: (f: boolean) => (fail = f) };
  }
  /** The first result of a subscription: its data, or its error. */
  const first = (client: ApolloClient) =>
    new Promise((resolve, reject) => {
      const sub = client.subscribe({ query: SUB, context: { queryDeduplication: false } }).subscribe({
        next: (r) => {
          sub.unsubscribe();
          if (r.error) reject(r.error);
          else resolve(r.data);
        },
        error: reject,
      });
    });

  it("loads the real link once, on the first operation, and hands it every operation", async () => {
    const { client, seen, loads } = behind();
    expect(loads()).toBe(0);
    expect(await Promise.all([first(client), first(client)])).toEqual([ticked.data, ticked.data]);
    expect(loads()).toBe(1);
    expect(seen).toEqual(["Tick", "Tick"]);
  });

  it("reports a failed load to its operation and tries again with the next", async () => {
    const { client, loads, failNext } = behind();
    failNext(true);
    await expect(first(client)).rejects.toThrow("chunk unavailable");
    failNext(false);
    expect(await first(client)).toEqual(ticked.data);
    expect(loads()).toBe(2);
  });
});
