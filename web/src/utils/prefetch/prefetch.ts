import type { ApolloClient, DocumentNode } from "@apollo/client";
import { GET_EVENTS } from "../../js/graphql/events";
import { GET_MESSAGES } from "../../js/graphql/messages";
import { GET_PROJECTS } from "../../js/graphql/spaces";
import { GET_TEAM, GET_TEAMS, GET_USER, GET_USERS } from "../../js/graphql/workspace";
import {
  GET_AI_CONVERSATIONS,
  GET_AI_MESSAGES,
  GET_FILES,
  GET_FOLDERS,
  GET_MEETINGROOMS,
  GET_NOTIFICATIONS,
  GET_PRIVATS,
  GET_STATES_PROJECT,
  GET_TAGS,
  GET_TASKS,
  GET_TASKS_CHAT,
  GET_VIDEOCALLS,
  GET_WALLS,
} from "../../js/graphql/lists";
import { filtersKey } from "../../hooks/use-display";
import { getCookie } from "../cookies";
import { isMeetingRoomPage } from "../data-layer/session";
import { requestSpaceStates } from "./space-states";

export const PREFETCH_PAGE_SIZE = 10;
export const TOP_CHATS_TO_PREFETCH = 10;
export const DUE_DATE_KEYS = ["today", "next7days", "overdue", "later", "unassigned"] as const;
export const STAGE_DELAYS = { stage2: 0, stage3: 100, stage4: 3000 } as const;

type Vars = Record<string, unknown>;
type Row = Record<string, any>;

/** The space id (24 hexadecimal digits in the first segment) and the category after it. */
export function routeFacts(pathname: string): { spaceId?: string; category?: string } {
  const [first, second] = pathname.split("/").filter(Boolean);
  const spaceId = first && /^[0-9a-f]{24}$/i.test(first) ? first : undefined;
  return { spaceId, category: second };
}

/** The task board's grouping stored for a space; `duedate` without a space. */
export function boardGrouping(spaceId: string | undefined): string {
  if (!spaceId) return "duedate";
  try {
    const raw = window.localStorage.getItem(filtersKey(spaceId, "task"));
    const group = raw ? (JSON.parse(raw) as { group?: unknown })?.group : undefined;
    return typeof group === "string" && group ? group : "section";
  } catch {
    return "section";
  }
}

const withProject = (spaceId?: string): Vars => (spaceId ? { project: spaceId } : {});

async function ask(client: ApolloClient, query: DocumentNode, variables: Vars = {}): Promise<Row | null> {
  try {
    const result = await client.query({ query, variables });
    return (result.data as Row | undefined) ?? null;
  } catch {
    return null;
  }
}

const fire = (client: ApolloClient, query: DocumentNode, variables: Vars = {}) => void ask(client, query, variables);

function routeQueries(spaceId: string | undefined, category: string | undefined): [DocumentNode, Vars][] {
  const project = withProject(spaceId);
  switch (category) {
    case "tasks":
      if (!spaceId || boardGrouping(spaceId) !== "duedate") return [];
      return DUE_DATE_KEYS.map((duedate) => [GET_TASKS, { project: spaceId, duedate, first: PREFETCH_PAGE_SIZE, skip: 0 }]);
    case "files":
      return spaceId
        ? [
            [GET_FILES, project],
            [GET_FOLDERS, { project: spaceId, type: "files" }],
            [GET_FOLDERS, { project: spaceId, type: "docs" }],
          ]
        : [[GET_FILES, {}]];
    case "docs":
      return [[GET_WALLS, project]];
    default:
      return [
        [GET_FILES, project],
        [GET_WALLS, project],
        [GET_TASKS, { ...project, duedate: "recently", first: PREFETCH_PAGE_SIZE, skip: 0 }],
      ];
  }
}

async function stage3(client: ApolloClient, spaceId: string | undefined, category: string | undefined): Promise<void> {
  const project = withProject(spaceId);
  const jobs: [DocumentNode, Vars][] = [
    [GET_FILES, project],
    [GET_WALLS, project],
  ];
  if (spaceId) {
    jobs.push(
      [GET_FILES, {}],
      [GET_USERS, project],
      [GET_FOLDERS, { project: spaceId, type: "files" }],
      [GET_FOLDERS, { project: spaceId, type: "docs" }],
      [GET_TAGS, project],
    );
  }
  if (category === "tasks" && spaceId && boardGrouping(spaceId) === "section") {
    const states = (await ask(client, GET_STATES_PROJECT, project))?.getStatesProject ?? [];
    for (const state of states as Row[]) {
      if (state?.id) jobs.push([GET_TASKS, { project: spaceId, stateProject: state.id, first: PREFETCH_PAGE_SIZE, skip: 0 }]);
    }
  }
  for (const [query, variables] of jobs) fire(client, query, variables);
}

type Candidate = { kind: "privat" | "project" | "task" | "ai" | "meetingroom"; id: string; at: string };

/** The most recent conversations, latest first, at most `TOP_CHATS_TO_PREFETCH`. */
export function topConversations(lists: { privats?: Row[]; projects?: Row[]; tasks?: Row[]; ai?: Row[]; rooms?: Row[] }): Candidate[] {
  const out: Candidate[] = [];
  for (const p of lists.privats ?? []) if (p?.lastMessage) out.push({ kind: "privat", id: p.id, at: p.lastMessage });
  for (const p of lists.projects ?? []) if (p && !p.isPersonal && p.lastMessage) out.push({ kind: "project", id: p.id, at: p.lastMessage });
  // A task whose chat never got a message has equal times.
  for (const t of lists.tasks ?? []) if (t?.lastMessage && t.lastMessage !== t.createdAt) out.push({ kind: "task", id: t.id, at: t.lastMessage });
  for (const c of lists.ai ?? []) if (c && (c.lastMessage || c.createdAt)) out.push({ kind: "ai", id: c.id, at: c.lastMessage ?? c.createdAt });
  for (const r of lists.rooms ?? []) if (r?.lastMessage) out.push({ kind: "meetingroom", id: r.id, at: r.lastMessage });
  return out.sort((a, b) => (a.at < b.at ? 1 : a.at > b.at ? -1 : 0)).slice(0, TOP_CHATS_TO_PREFETCH);
}

async function conversationHistories(client: ApolloClient): Promise<void> {
  const [privats, projects, tasks, ai, rooms] = await Promise.all([
    ask(client, GET_PRIVATS),
    ask(client, GET_PROJECTS),
    ask(client, GET_TASKS_CHAT),
    ask(client, GET_AI_CONVERSATIONS),
    ask(client, GET_MEETINGROOMS),
  ]);
  const top = topConversations({
    privats: privats?.getPrivats,
    projects: projects?.getProjects,
    tasks: tasks?.getTasksNew,
    ai: ai?.getAiConversations,
    rooms: rooms?.getMeetingrooms,
  });
  // One after another, so the history prefetch never floods the server.
  for (const c of top) {
    if (c.kind === "ai") await ask(client, GET_AI_MESSAGES, { aiconversation: c.id });
    else await ask(client, GET_MESSAGES, { [c.kind]: c.id });
  }
}

/**
 * The full-page conversation's newest messages, asked as soon as the lists say which kind of conversation the address
 * names, so they arrive while the dashboard is drawn; not awaited. Other kinds load when their list mounts.
 */
function openConversationHistory(client: ApolloClient, pathname: string, ...lists: Promise<Row | null>[]) {
  const id = /^\/chats\/([^/?#]+)/.exec(pathname)?.[1];
  if (!id) return;
  void Promise.all(lists).then(([projects, privats, tasks]) => {
    const has = (list: unknown) => Array.isArray(list) && list.some((c: Row | null) => c?.id === id && !c.isPersonal);
    const kind = has(privats?.getPrivats) ? "privat" : has(projects?.getProjects) ? "project" : has(tasks?.getTasksNew) ? "task" : undefined;
    if (kind) fire(client, GET_MESSAGES, { [kind]: id });
  });
}

/** Fills the cache for the first screen (awaited), then for the next ones in timed stages. */
export async function prefetchInitialData(client: ApolloClient, pathname: string = window.location.pathname): Promise<boolean> {
  try {
    if (getCookie("user") === null || isMeetingRoomPage(pathname) || pathname.includes("doceditor")) return false;
    const { spaceId, category } = routeFacts(pathname);
    // The full-page conversation shows none of the home screen's lists; its own history is asked for below.
    const chatPage = pathname.startsWith("/chats");

    const stage1 = [
      ask(client, GET_USER),
      ask(client, GET_TEAM),
      ask(client, GET_PROJECTS),
      ask(client, GET_USERS),
      ask(client, GET_PRIVATS),
      ask(client, GET_TASKS_CHAT),
      ...(chatPage ? [] : routeQueries(spaceId, category)).map(([query, variables]) => ask(client, query, variables)),
    ];
    openConversationHistory(client, pathname, stage1[2], stage1[4], stage1[5]);
    const [, team, projects] = await Promise.all(stage1);
    if (!team?.getTeam) return false;

    // The other spaces' states load as their rows are shown (a large team has hundreds of spaces).
    if (spaceId && (projects?.getProjects as Row[] | undefined)?.some((space) => space?.id === spaceId)) {
      requestSpaceStates(client, spaceId, { first: true });
    }

    setTimeout(() => {
      fire(client, GET_AI_CONVERSATIONS);
      fire(client, GET_NOTIFICATIONS, { first: 20 });
      fire(client, GET_EVENTS);
      fire(client, GET_VIDEOCALLS);
      fire(client, GET_TEAMS);
    }, STAGE_DELAYS.stage2);
    setTimeout(() => void stage3(client, spaceId, category).catch(() => undefined), STAGE_DELAYS.stage3);
    setTimeout(() => void conversationHistories(client).catch(() => undefined), STAGE_DELAYS.stage4);
    return true;
  } catch (error) {
    console.error("Prefetch failed:", error);
    return false;
  }
}
