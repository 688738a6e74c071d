import { ApolloClient, ApolloLink, InMemoryCache, type DocumentNode } from "@apollo/client";
import type { FragmentDefinitionNode, SelectionSetNode } from "graphql";
import { describe, expect, it } from "vitest";
import { typePolicies } from "../data-layer/cache-policies";
import { updateLastViewedCache, updateMessageCache } from "../cache-update";
import { GET_MEETINGROOMS, GET_NOTIFICATIONS, GET_PRIVATS, GET_TASKS_CHAT } from "../../js/graphql/lists";
import { GET_PROJECTS } from "../../js/graphql/spaces";
import { calculateUnreadCounts, setNotificationFavicon } from ".";
import i18n from "../i18n";
import { overlayText } from "./badge-images";
import { trayTooltip } from "./set-app-badge";

const TITLE = "Tessarune - All in one platform for your team and your work";
const ME = "me";

type Rec = Record<string, unknown>;

/** A record with every field the document selects (null unless given), so the cache holds complete lists. */
function shaped(document: DocumentNode, typename: string, values: Rec): Rec {
  const fragments = new Map(
    document.definitions.filter((d): d is FragmentDefinitionNode => d.kind === "FragmentDefinition").map((d) => [d.name.value, d]),
  );
  const fill = (set: SelectionSetNode, out: Rec) => {
    for (const s of set.selections) {
      if (s.kind === "Field") {
        const name = s.alias?.value ?? s.name.value;
        if (name !== "__typename" && !(name in out)) out[name] = null;
      } else if (s.kind === "FragmentSpread") fill(fragments.get(s.name.value)!.selectionSet, out);
      else fill(s.selectionSet, out);
    }
    return out;
  };
  const operation = document.definitions.find((d) => d.kind === "OperationDefinition")!;
  const root = operation.selectionSet.selections[0];
  if (root.kind !== "Field" || !root.selectionSet) throw new Error("a list query is expected");
  return fill(root.selectionSet, { __typename: typename, ...values });
}

function seeded() {
  const cache = new InMemoryCache({ typePolicies });
  const list = (query: DocumentNode, field: string, typename: string, rows: Rec[], variables?: Rec) =>
    cache.writeQuery({ query, variables, data: { [field]: rows.map((r) => shaped(query, typename, r)) } });
  list(GET_PRIVATS, "getPrivats", "Privat", [{ id: "c1", unread: 2 }, { id: "c2", unread: 0 }, { id: "c3", unread: null }]);
  list(GET_PROJECTS, "getProjects", "Project", [{ id: "s1", unread: 4, isPersonal: false }, { id: "mine", unread: 7, isPersonal: true }]);
  list(GET_TASKS_CHAT, "getTasksNew", "Task", [{ id: "t1", unread: 1 }]);
  list(GET_MEETINGROOMS, "getMeetingrooms", "Meetingroom", [{ id: "r1", unread: 5 }]);
  list(GET_NOTIFICATIONS, "getNotifications", "Notification", [{ id: "n0", read: true }, { id: "n1", read: false }, { id: "n2", read: false }], {
    first: 20,
  });
  return new ApolloClient({ cache, link: ApolloLink.empty() });
}

let sent = 0;
const push = (client: ApolloClient, where: Rec, extra: Rec = {}) =>
  updateMessageCache(
    client,
    { __typename: "Message", id: `m${++sent}`, body: "hi", type: "text", author: { __typename: "User", id: "u2" }, createdAt: new Date().toISOString(), ...where, ...extra },
    undefined,
    ME,
  );

// Seeded: private 2 (+ one without a count), space 4, personal space 7, task 1, meeting room 5, notifications 2 of 3 unread.
const BASE = 2 + 4 + 1 + 5 + 2;

describe("calculateUnreadCounts", () => {
  it.each<{ name: string; act?: (c: ApolloClient) => void; open?: string; total: number }>([
    { name: "every kind adds up; the personal space and a missing count add nothing", total: BASE },
    { name: "another member's message in a private conversation", act: (c) => push(c, { privat: { id: "c2" } }), total: BASE + 1 },
    { name: "in a space", act: (c) => push(c, { project: { id: "s1" } }), total: BASE + 1 },
    { name: "in a task's chat", act: (c) => push(c, { task: { id: "t1" } }), total: BASE + 1 },
    { name: "in a meeting room", act: (c) => push(c, { meetingroom: { id: "r1" } }), total: BASE + 1 },
    { name: "a reply in a thread counts for its conversation", act: (c) => push(c, { privat: { id: "c1" }, parent: { id: "root" } }), total: BASE + 1 },
    { name: "in the personal space: never counted", act: (c) => push(c, { project: { id: "mine" } }), total: BASE },
    { name: "the user's own message", act: (c) => push(c, { privat: { id: "c2" } }, { author: { __typename: "User", id: ME } }), total: BASE },
    { name: "an activity message", act: (c) => push(c, { privat: { id: "c2" } }, { type: "Activity" }), total: BASE },
    { name: "the open conversation does not count", open: "c1", total: BASE - 2 },
    { name: "nor does a message into it while it is open", act: (c) => push(c, { privat: { id: "c1" } }), open: "c1", total: BASE - 2 },
    { name: "the open meeting room does not count", open: "r1", total: BASE - 5 },
    { name: "a conversation marked read", act: (c) => updateLastViewedCache(c, { meetingroom: "r1" }), total: BASE - 5 },
  ])("$name", ({ act, open, total }) => {
    const client = seeded();
    act?.(client);
    expect(calculateUnreadCounts(client, open)).toBe(total);
  });

  it("is 0 before anything is cached", () => {
    expect(calculateUnreadCounts(new ApolloClient({ cache: new InMemoryCache({ typePolicies }), link: ApolloLink.empty() }))).toBe(0);
  });
});

describe("how a total is shown", () => {
  it.each([
    // total, title's count, overlay text
    [0, null, "0"],
    [1, "1", "1"],
    [19, "19", "19"],
    [20, "+20", "20"],
    [25, "+20", "25"],
    [99, "+20", "99"],
    [100, "+20", "99+"],
    [120, "+20", "99+"],
  ])("%i unread", (total, inTitle, overlay) => {
    document.head.innerHTML = '<link id="favicon" rel="icon" href="/x"><link id="favicon16" rel="icon"><link id="favicon32" rel="icon">';
    setNotificationFavicon(total);
    expect(document.title).toBe(inTitle === null ? TITLE : `(${inTitle}) ${TITLE}`);
    expect(document.getElementById("favicon")!.getAttribute("href")).toBe(total ? "/favicon2.ico" : "/favicon.ico");
    expect(document.getElementById("favicon16")!.getAttribute("href")).toBe(total ? "/favicon2-16x16.png" : "/favicon-16x16.png");
    expect(document.getElementById("favicon32")!.getAttribute("href")).toBe(total ? "/favicon2-32x32.png" : "/favicon-32x32.png");
    expect(overlayText(total)).toBe(overlay);
  });

  it("title and tray tooltip are the same English texts in every language", async () => {
    await i18n.changeLanguage("de");
    try {
      setNotificationFavicon(3);
      expect(document.title).toBe("(3) Tessarune - All in one platform for your team and your work");
      expect(trayTooltip(3)).toBe("Tessarune — 3 unread");
      expect(trayTooltip(0)).toBe("Tessarune");
    } finally {
      await i18n.changeLanguage("en");
    }
  });
});
