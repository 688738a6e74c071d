import { ApolloClient, ApolloLink, gql, type InMemoryCache } from "@apollo/client";
import { Observable } from "rxjs";
import { describe, expect, it } from "vitest";
import { GET_MESSAGES } from "../../js/graphql/messages";
import { mergeMessagesPage } from "../cache-update";
import { ITEMS_PER_PAGE } from "../constants";
import { createCache } from "./persistence";

type Messages = { getMessages: { id: string }[] };

const message = (conversation: string, n: number) => ({
  __typename: "Message",
  id: `${conversation}-${n}`,
  body: `Message number ${n}`,
  type: "text",
  author: { __typename: "User", id: n % 3 ? "alex" : "demo" },
  file: null,
  createdAt: new Date(Date.UTC(2025, 0, 1) + n * 600_000).toISOString(),
  privat: { __typename: "Privat", id: conversation },
  project: null,
  task: null,
  meetingroom: null,
  entities: [],
  reactions: [],
  parent: null,
  replies: [],
});

// How many list reads the cache's reader keeps saved.
const savedListReads = (cache: InMemoryCache) =>
  (cache as unknown as { storeReader: { executeSubSelectedArray: { size: number } } }).storeReader.executeSubSelectedArray.size;

const settle = () => new Promise((done) => setTimeout(done, 0));

/** A conversation of `pages` pages watched from its newest page on; `older(count)` merges that many older pages. */
async function watchedConversation(cache: InMemoryCache, conversation: string, pages: number) {
  const client = new ApolloClient({ cache, link: ApolloLink.empty() });
  const variables = { privat: conversation };
  const newest = pages * ITEMS_PER_PAGE - 1;
  const page = (p: number) => Array.from({ length: ITEMS_PER_PAGE }, (_, k) => message(conversation, newest - p * ITEMS_PER_PAGE - k));
  cache.writeQuery({ query: GET_MESSAGES, variables, data: { getMessages: page(0) } });
  const watched = client.watchQuery({ query: GET_MESSAGES, variables, fetchPolicy: "cache-only" });
  let shown = 0;
  const subscription = watched.subscribe((result) => {
    shown = (result.data as Messages | undefined)?.getMessages.length ?? 0;
  });
  await settle();
  let merged = 1;
  return {
    variables,
    shown: () => shown,
    older: (count: number) => {
      for (const end = merged + count; merged < end; merged += 1) mergeMessagesPage(client, variables, page(merged));
    },
    stop: () => subscription.unsubscribe(),
  };
}

describe("the page's cache", () => {
  it("keeps no saved read for every length a list has had while its history pages in", async () => {
    const cache = createCache();
    const chat = await watchedConversation(cache, "c1", 51);
    chat.older(25);
    const after25 = savedListReads(cache);
    chat.older(25);
    const after50 = savedListReads(cache);
    await settle();
    expect(chat.shown()).toBe(51 * ITEMS_PER_PAGE);
    expect(after50).toBe(after25);
    expect(after50).toBeLessThan(10);
    chat.stop();
  }, 30_000);

  it("keeps the read of a list that is still watched, so its result stays the same object", async () => {
    const cache = createCache();
    const other = await watchedConversation(cache, "c2", 2);
    const before = cache.readQuery<Messages>({ query: GET_MESSAGES, variables: other.variables });
    const chat = await watchedConversation(cache, "c1", 10);
    chat.older(9);
    expect(cache.readQuery<Messages>({ query: GET_MESSAGES, variables: other.variables })?.getMessages).toBe(before?.getMessages);
    // A list read anew after its saved read went is whole.
    other.older(1);
    await settle();
    expect(other.shown()).toBe(2 * ITEMS_PER_PAGE);
    chat.stop();
    other.stop();
  });
});

describe("optimistic and plain reads", () => {
  const TASKS = gql`
    query Tasks($project: ID) {
      getTasksNew(project: $project) {
        id
        name
        deletedAt
      }
    }
  `;
  const task = (n: number, name = `Task ${n}`) => ({ __typename: "Task", id: `t${n}`, name, deletedAt: null });
  type Tasks = { getTasksNew: { id: string; name: string }[] };
  const names = (data: Tasks | null | undefined) => data?.getTasksNew.map((t) => t.name);

  it("give the same result objects while no optimistic change is pending", () => {
    const cache = createCache();
    cache.writeQuery({ query: TASKS, variables: { project: "p" }, data: { getTasksNew: [task(1), task(2)] } });
    const read = (optimistic: boolean) => cache.diff<Tasks>({ query: TASKS, variables: { project: "p" }, optimistic }).result;
    expect(read(false)).toBe(read(true));
  });

  it("still tell an optimistic change apart, for watches of either kind, until it goes", async () => {
    const cache = createCache();
    const variables = { project: "p" };
    cache.writeQuery({ query: TASKS, variables, data: { getTasksNew: [task(1), task(2)] } });
    const seen = { optimistic: [] as (string[] | undefined)[], plain: [] as (string[] | undefined)[] };
    for (const optimistic of [true, false])
      cache.watch<Tasks>({
        query: TASKS,
        variables,
        optimistic,
        immediate: true,
        callback: (diff) => seen[optimistic ? "optimistic" : "plain"].push(names(diff.result as Tasks | null)),
      });
    const rename = (c: typeof cache | { writeFragment: typeof cache.writeFragment }, name: string) =>
      c.writeFragment({ id: "Task:t1", fragment: gql`fragment N on Task { name }`, data: { name } });

    for (const round of [1, 2]) {
      cache.recordOptimisticTransaction((c) => rename(c, `guess ${round}`), `rename ${round}`);
      expect(names(cache.readQuery<Tasks>({ query: TASKS, variables }, true))).toEqual([`guess ${round}`, "Task 2"]);
      expect(names(cache.readQuery<Tasks>({ query: TASKS, variables }))).toEqual([round === 1 ? "Task 1" : "saved 1", "Task 2"]);
      cache.removeOptimistic(`rename ${round}`);
      rename(cache, `saved ${round}`);
    }
    expect(seen.optimistic).toEqual([
      ["Task 1", "Task 2"],
      ["guess 1", "Task 2"],
      ["Task 1", "Task 2"],
      ["saved 1", "Task 2"],
      ["guess 2", "Task 2"],
      ["saved 1", "Task 2"],
      ["saved 2", "Task 2"],
    ]);
    expect(seen.plain).toEqual([
      ["Task 1", "Task 2"],
      ["saved 1", "Task 2"],
      ["saved 2", "Task 2"],
    ]);
  });

  it("an optimistic answer through the client shows at once and gives way to the server's", async () => {
    const cache = createCache();
    const variables = { project: "p" };
    const RENAME = gql`
      mutation Rename($id: ID!, $name: String!) {
        ediTask(id: $id, name: $name) {
          id
          name
        }
      }
    `;
    let answer: (name: string) => void = () => undefined;
    const link = new ApolloLink(
      (operation) =>
        new Observable((observer) => {
          answer = (name) => {
            observer.next({ data: { ediTask: { __typename: "Task", id: operation.variables.id, name } } });
            observer.complete();
          };
        }),
    );
    const client = new ApolloClient({ cache, link });
    cache.writeQuery({ query: TASKS, variables, data: { getTasksNew: [task(1), task(2)] } });
    const shown: (string[] | undefined)[] = [];
    const subscription = client.watchQuery<Tasks>({ query: TASKS, variables, fetchPolicy: "cache-only" }).subscribe((result) => {
      shown.push(names(result.data as Tasks | undefined));
    });
    await settle();
    const done = client.mutate({
      mutation: RENAME,
      variables: { id: "t1", name: "final" },
      optimisticResponse: { ediTask: { __typename: "Task", id: "t1", name: "guess" } },
    });
    await settle();
    expect(shown.at(-1)).toEqual(["guess", "Task 2"]);
    answer("final");
    await done;
    await settle();
    expect(shown.at(-1)).toEqual(["final", "Task 2"]);
    expect(names(cache.readQuery<Tasks>({ query: TASKS, variables }))).toEqual(["final", "Task 2"]);
    subscription.unsubscribe();
  });
});
