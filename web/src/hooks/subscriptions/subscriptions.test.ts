import { ApolloClient, ApolloLink, InMemoryCache, gql } from "@apollo/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { typePolicies } from "../../utils/data-layer/cache-policies";
import { GET_PRIVATS } from "../../js/graphql/lists";
import { useDashboardStore } from "../../components/stores/dashboard-state";
import { handlePushedMessage } from "./message-toast";
import { blocknoteToPlainText } from "../../utils/blocknote-to-text";
import { cancelUnreadRecounts, requestNotificationRecount, requestUnreadRecount, setActiveChatReader } from "./unread-recount";
import { pathAfterRemoval } from "./use-subscriptions";

const sounds = vi.hoisted(() => ({ sound: vi.fn() }));
vi.mock("../../js/sounds", () => sounds);

function client() {
  const cache = new InMemoryCache({ typePolicies });
  cache.writeQuery({
    query: GET_PRIVATS,
    data: { getPrivats: [{ __typename: "Privat", id: "c1", logo: null, name: "Sam", lastMessage: null, updated: null, unread: 0, users: [] }] },
  });
  cache.writeQuery({
    query: gql`query GetUsers { getUsers { id firstname lastname profileImg email isAuth } }`,
    data: { getUsers: [{ __typename: "User", id: "u2", firstname: "Sam", lastname: "Lee", profileImg: "/sam.png", email: "s@x", isAuth: true }] },
  });
  return new ApolloClient({ cache, link: ApolloLink.empty() });
}

const body = (text: string) => JSON.stringify([{ type: "paragraph", content: [{ type: "text", text }], children: [] }]);
// Each push a message of its own unless a test names it: a message is announced once.
let seq = 0;
const message = (over: Record<string, unknown>) => ({
  __typename: "Message",
  id: `m${++seq}`,
  body: body("Hello there"),
  type: "text",
  author: { __typename: "User", id: "u2" },
  privat: { __typename: "Privat", id: "c1" },
  createdAt: "2026-03-01T10:00:00.000Z",
  ...over,
});

describe("a pushed message", () => {
  let toasts: any[];
  const onToast = (e: Event) => toasts.push((e as CustomEvent).detail);
  beforeEach(() => {
    vi.useFakeTimers();
    toasts = [];
    sounds.sound.mockClear();
    window.addEventListener("showToast", onToast);
  });
  afterEach(() => {
    window.removeEventListener("showToast", onToast);
    vi.useRealTimers();
  });

  it.each([
    { name: "from another member", over: {}, signal: true, unread: 1 },
    { name: "the user's own", over: { author: { __typename: "User", id: "me" } }, signal: false, unread: 0 },
    { name: "an activity", over: { type: "Activity" }, signal: false, unread: 0 },
    { name: "a video activity from another member", over: { type: "videoactivity" }, signal: true, unread: 0 },
  ])("$name: sound and toast $signal, unread $unread", ({ over, signal, unread }) => {
    const c = client();
    handlePushedMessage(c, message(over), "me", "Open");
    expect(sounds.sound).toHaveBeenCalledTimes(signal ? 1 : 0);
    expect(toasts).toHaveLength(signal ? 1 : 0);
    expect((c.cache.extract() as Record<string, any>)["Privat:c1"].unread).toBe(unread);
  });

  it("the toast names the author, shows the text and opens the conversation", () => {
    handlePushedMessage(client(), message({}), "me", "Open");
    const [toast] = toasts;
    expect(toast).toMatchObject({ variant: "info", title: "Sam Lee: ", description: "Hello there", duration: 50000 });
    expect(sounds.sound).toHaveBeenCalledWith("message");
    expect(toast.action.text).toBe("Open");
    toast.action.onClick();
    expect(useDashboardStore.getState().chatId).toBe("c1");
  });

  it("an assistant message is signed Tessarune Brain; a payload without author is ignored", () => {
    const c = client();
    handlePushedMessage(c, message({ type: "ai", author: { __typename: "User", id: "bot" } }), "me", "Open");
    handlePushedMessage(c, message({ id: "m2", author: null }), "me", "Open");
    expect(toasts.map((t) => t.title)).toEqual(["Tessarune Brain: "]);
  });

  it("a message pushed again (an edit, or an answer still being written) alerts nobody", () => {
    const c = client();
    handlePushedMessage(c, message({ id: "again" }), "me", "Open");
    handlePushedMessage(c, message({ id: "again", body: body("Hello there, all") }), "me", "Open");
    expect(toasts).toHaveLength(1);
    expect(sounds.sound).toHaveBeenCalledTimes(1);
  });

  it("ten pushes within 300 ms cause one recount, which skips the open chat", () => {
    const c = client();
    const read = vi.spyOn(c, "readQuery");
    for (let i = 0; i < 10; i++) {
      handlePushedMessage(c, message({ id: `x${i}` }), "me", "Open");
      vi.advanceTimersByTime(25);
    }
    read.mockClear();
    vi.advanceTimersByTime(300);
    const recounts = read.mock.calls.filter(([o]) => (o.query.definitions[0] as any).name?.value === "GetPrivats").length;
    expect(recounts).toBe(1);
    expect(document.title).toBe("(10) Tessarune - All in one platform for your team and your work");
    setActiveChatReader(() => "c1");
    requestUnreadRecount(c);
    vi.advanceTimersByTime(300);
    expect(document.title).toBe("Tessarune - All in one platform for your team and your work");
    setActiveChatReader(() => undefined);
  });
});

describe("recount timers", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("the notification centre keeps its own timer: the live updates' requests neither delay nor drop its recount", () => {
    const c = client();
    const read = vi.spyOn(c, "readQuery");
    const recounts = () => read.mock.calls.filter(([o]) => (o.query.definitions[0] as any).name?.value === "GetPrivats").length;
    requestNotificationRecount(c);
    vi.advanceTimersByTime(200);
    requestUnreadRecount(c);
    vi.advanceTimersByTime(100);
    expect(recounts()).toBe(1);
    vi.advanceTimersByTime(200);
    expect(recounts()).toBe(2);
    // Leaving the workspace drops whatever is pending.
    requestNotificationRecount(c);
    requestUnreadRecount(c);
    cancelUnreadRecounts();
    vi.advanceTimersByTime(1000);
    expect(recounts()).toBe(2);
  });
});

describe("helpers", () => {
  it("plain text of a message body", () => {
    const rich = JSON.stringify([
      { content: [{ type: "text", text: "Hi " }, { type: "mention", props: { label: "Sam" } }], children: [{ content: [{ type: "text", text: "nested" }] }] },
    ]);
    expect(blocknoteToPlainText(rich)).toBe("Hi @Sam\nnested");
    expect(blocknoteToPlainText("plain words")).toBe("plain words");
  });

  it("after removal from the shown space: the first space left, keeping the category", () => {
    expect(pathAfterRemoval([{ id: "s2" } as any], "tasks")).toBe("/s2/tasks");
    expect(pathAfterRemoval([{ id: "s2" } as any])).toBe("/s2");
    expect(pathAfterRemoval([], "docs")).toBe("/overview/docs");
  });
});
