import { ApolloClient, ApolloLink, InMemoryCache } from "@apollo/client";
import { describe, expect, it } from "vitest";
import { typePolicies } from "../data-layer/cache-policies";
import { GET_MEETINGROOMS, GET_NOTIFICATIONS, GET_PRIVATS, GET_TASKS_CHAT } from "../../js/graphql/lists";
import { GET_PROJECTS } from "../../js/graphql/spaces";
import { calculateUnreadCounts, setNotificationFavicon } from ".";

const TITLE = "Tessarune - All in one platform for your team and your work";

function seeded() {
  const cache = new InMemoryCache({ typePolicies });
  const privat = (id: string, unread: number) => ({ __typename: "Privat", id, logo: null, name: id, lastMessage: null, updated: null, unread, users: [] });
  cache.writeQuery({ query: GET_PRIVATS, data: { getPrivats: [privat("c1", 2), privat("c2", 3)] } });
  const space = (id: string, unread: number, isPersonal: boolean) => ({
    __typename: "Project", id, name: id, isPersonal, logo: null, color: null, position: 1, updated: null, unread, lastMessage: null, createdAt: null, deletedAt: null, users: [],
  });
  cache.writeQuery({ query: GET_PROJECTS, data: { getProjects: [space("s1", 4, false), space("mine", 7, true)] } });
  cache.writeQuery({
    query: GET_NOTIFICATIONS,
    variables: { first: 20 },
    data: { getNotifications: [true, false, false].map((read, i) => ({ __typename: "Notification", id: `n${i}`, type: "x", description: "", read, marked: false, author: null, project: null, privat: null, task: null, meetingroom: null, file: null, doc: null, event: null, createdAt: null })) },
  });
  return new ApolloClient({ cache, link: ApolloLink.empty() });
}

describe("calculateUnreadCounts", () => {
  it("adds conversations and unread notifications, skipping the personal space and the open chat; missing lists count as empty", () => {
    const client = seeded();
    expect(calculateUnreadCounts(client)).toBe(2 + 3 + 4 + 2);
    expect(calculateUnreadCounts(client, "c2")).toBe(2 + 4 + 2);
    expect(client.readQuery({ query: GET_TASKS_CHAT })).toBeNull();
    expect(client.readQuery({ query: GET_MEETINGROOMS })).toBeNull();
  });

  it("is 0 before anything is cached", () => {
    expect(calculateUnreadCounts(new ApolloClient({ cache: new InMemoryCache({ typePolicies }), link: ApolloLink.empty() }))).toBe(0);
  });
});

describe("setNotificationFavicon", () => {
  it.each([
    [25, `(+20) ${TITLE}`, "/favicon2.ico"],
    [19, `(19) ${TITLE}`, "/favicon2.ico"],
    [0, TITLE, "/favicon.ico"],
  ])("%i unread", (total, title, icon) => {
    document.head.innerHTML = '<link id="favicon" rel="icon" href="/x"><link id="favicon16" rel="icon"><link id="favicon32" rel="icon">';
    setNotificationFavicon(total);
    expect(document.title).toBe(title);
    expect(document.getElementById("favicon")!.getAttribute("href")).toBe(icon);
    expect(document.getElementById("favicon32")!.getAttribute("href")).toBe(total ? "/favicon2-32x32.png" : "/favicon-32x32.png");
  });
});
