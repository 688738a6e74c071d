import { ApolloClient, ApolloLink, type InMemoryCache } from "@apollo/client";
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
