import { useEffect, useRef } from "react";
import type { ApolloClient, DocumentNode } from "@apollo/client";
import { useApolloClient, useQuery, useSubscription } from "@apollo/client/react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useParams } from "../use-params-wrapper";
import { GET_TEAM, GET_USER } from "../../js/graphql/workspace";
import { GET_PROJECTS, SUB_PROJECT } from "../../js/graphql/spaces";
import {
  SUB_DOC,
  SUB_EVENT,
  SUB_FILE,
  SUB_FOLDER,
  SUB_GITHUB_INSTALLATION,
  SUB_MESSAGE,
  SUB_PRIVAT,
  SUB_REACTION,
  SUB_TASK,
  SUB_TEAM,
  SUB_USER,
} from "../../js/graphql/live";
import type { Project } from "../../js/types";
import { getCookie, readUserCookie } from "../../utils/cookies";
import {
  updateDocCache,
  updateEventCache,
  updateFileCache,
  updateFolderCache,
  updateGithubInstallationCache,
  updatePrivatCache,
  removeReactionCache,
  updateReactionCache,
  updateSpaceCache,
  updateTasksCache,
  updateTeamCache,
  updateUserCache,
} from "../../utils/cache-update";
import { sortProjects } from "../spaces/sort-projects";
import { handlePushedMessage, writePushedMessage } from "./message-toast";
import { claimAppBadge, setNotificationFavicon } from "../../utils/unread";
import { cancelUnreadRecounts, FIRST_RECOUNT_DELAY_MS, requestUnreadRecount, setActiveChatReader } from "./unread-recount";
import { writePushesInFrame, writePushInFrame } from "../../utils/data-layer/live-batch";

type Payload = Record<string, any>;
type Handler = (client: ApolloClient, payload: Payload) => void;
type GroupHandler = (client: ApolloClient, payloads: Payload[]) => void;

const hasUserCookie = () => getCookie("user") !== null;

/** Ids read from the cache only: the prefetch puts them there before the dashboard mounts. */
function useCachedIds() {
  // Only the ids are needed, so a record cached with fewer fields still counts.
  const { data: team } = useQuery(GET_TEAM, { fetchPolicy: "cache-only", returnPartialData: true });
  const { data: user } = useQuery(GET_USER, { fetchPolicy: "cache-only", returnPartialData: true });
  return { teamId: team?.getTeam?.id, userId: user?.getUser?.id };
}

/**
 * Opens one subscription while `open` holds; each non-empty payload goes to `handle`. With `inFrame`, the
 * pushes that arrive within one frame are stored and handled together, in arrival order, in one cache batch
 * with one broadcast, so a burst of pushes re-reads the screens once; without it (pushes that sound or
 * toast), each is stored and handled as it arrives. A `together` handler takes the frame's pushes that came one
 * after another in one call instead of one each.
 */
export function useLive(query: DocumentNode, open: boolean, handle: Handler, variables?: Record<string, unknown>, inFrame = true, together?: GroupHandler) {
  const client = useApolloClient();
  const latest = useRef({ handle, together });
  latest.current = { handle, together };
  useSubscription(query, {
    skip: !open,
    variables,
    // A push handled in its frame is stored there too, not one broadcast each as it arrives.
    fetchPolicy: inFrame ? "no-cache" : undefined,
    onData: ({ data }) => {
      const root = data.data as Record<string, Payload | null> | undefined;
      const payload = root ? Object.values(root)[0] : null;
      if (!payload || (typeof payload === "object" && Object.keys(payload).length === 0)) return;
      if (inFrame && latest.current.together) {
        writePushesInFrame(client.cache, query, variables, root!, payload, (payloads) => latest.current.together?.(client, payloads));
      } else if (inFrame) writePushInFrame(client.cache, query, variables, root!, () => latest.current.handle(client, payload));
      else latest.current.handle(client, payload);
    },
    onError: () => undefined,
  });
}

/**
 * New messages into the cache. `alerts` false keeps a meeting window quiet: the main window, open beside it,
 * already sounds, toasts and recounts for the same messages.
 */
export function useMessageSubscription({ alerts = true }: { alerts?: boolean } = {}) {
  const { t } = useTranslation();
  const open = hasUserCookie();
  // The sound plays as the message arrives, also in a hidden page (which gets no frames).
  useLive(
    SUB_MESSAGE,
    open,
    (client, message) =>
      alerts ? handlePushedMessage(client, message, readUserCookie()?.id, t("general.open")) : writePushedMessage(client, message, readUserCookie()?.id),
    undefined,
    false,
  );
}

export function usePrivatSubscription() {
  useLive(SUB_PRIVAT, true, (client, privat) => {
    if (!privat.id || !privat.name) {
      console.warn("Malformed private conversation push", privat);
      return;
    }
    updatePrivatCache(client, privat);
    requestUnreadRecount(client);
  });
}

/** Where to go when the shown space no longer lists the user: the first space left, keeping the category. */
export function pathAfterRemoval(spaces: Project[], category?: string): string {
  const first = spaces[0];
  // With no space left, the overview of all spaces.
  const base = first ? `/${first.id}` : "/overview";
  return category ? `${base}/${category}` : base;
}

export function useProjectSubscription() {
  const navigate = useNavigate();
  const { project, category } = useParams();
  const route = useRef({ project, category });
  route.current = { project, category };
  useLive(SUB_PROJECT, true, (client, space) => {
    updateSpaceCache(client, space);
    const me = readUserCookie()?.id;
    const shown = route.current.project;
    if (me && shown && shown === space.id && Array.isArray(space.users) && !space.users.some((u: Payload) => (u?.id ?? u) === me)) {
      const spaces = (client.readQuery<{ getProjects: Project[] | null }>({ query: GET_PROJECTS })?.getProjects ?? []).filter(
        (p) => p && p.id !== space.id && !p.deletedAt && (p.users ?? []).some((u) => u?.id === me),
      );
      navigate(pathAfterRemoval(sortProjects(spaces), route.current.category));
    }
    requestUnreadRecount(client);
  });
}

// Pushed tasks are stored as pushed results; the task writer only places them in the lists.
const handleTaskPushes: GroupHandler = (client, tasks) => {
  updateTasksCache(client, tasks, true);
  requestUnreadRecount(client);
};
const handleTaskPush: Handler = (client, task) => handleTaskPushes(client, [task]);

/** A pushed task as the task subscription takes it in: stored and handled with the frame's other pushes. */
export function receiveTaskPush(client: ApolloClient, teamId: string, task: Payload): void {
  writePushesInFrame(client.cache, SUB_TASK, { team: teamId }, { subTask: task }, task, (tasks) => handleTaskPushes(client, tasks));
}

export function useTaskSubscription(teamId: string | undefined) {
  useLive(SUB_TASK, !!teamId, handleTaskPush, { team: teamId }, true, handleTaskPushes);
}

export function useFileSubscription(teamId: string | undefined) {
  useLive(SUB_FILE, !!teamId, (client, file) => updateFileCache(client, file), { team: teamId });
}

export function useFolderSubscription(teamId: string | undefined) {
  useLive(SUB_FOLDER, !!teamId, (client, folder) => updateFolderCache(client, folder), { team: teamId });
}

export function useDocSubscription(teamId: string | undefined) {
  useLive(SUB_DOC, !!teamId, (client, doc) => updateDocCache(client, doc), { team: teamId });
}

export function useEventSubscription() {
  useLive(SUB_EVENT, hasUserCookie(), (client, event) => updateEventCache(client, event));
}

// A pushed team other than the current one only refreshes the team list: it
// never replaces the current team nor reloads the page; only an explicit team
// change does that.
export function useTeamSubscription(userId: string | undefined) {
  useLive(SUB_TEAM, !!userId, (client, team) => updateTeamCache(client, team, userId), { user: userId });
}

export function useUserSubscription(teamId: string | undefined) {
  useLive(SUB_USER, !!teamId, (client, user) => updateUserCache(client, user), { team: teamId });
}

export function useReactionSubscription() {
  // A reaction taken back arrives marked deleted: it leaves its message on every screen.
  useLive(SUB_REACTION, hasUserCookie(), (client, reaction) =>
    reaction.deletedAt ? removeReactionCache(client, reaction.id) : updateReactionCache(client, reaction),
  );
}

export function useGithubInstallationSubscription() {
  useLive(SUB_GITHUB_INSTALLATION, hasUserCookie(), (client, installation) => updateGithubInstallationCache(client, installation));
}

/** The dashboard's live updates: mounted once by the dashboard layout. */
export function useSubscriptions(): void {
  const client = useApolloClient();
  const { chatid } = useParams();
  const chat = useRef(chatid);
  chat.current = chatid;
  // Read once here for every team- or user-scoped subscription.
  const { teamId, userId } = useCachedIds();

  useEffect(() => {
    setActiveChatReader(() => chat.current);
  }, []);

  // This page holds the dashboard's lists, so its total is the one the badge and the tray show. Leaving the
  // workspace (signing out) clears them, and the title, before letting go.
  useEffect(() => {
    const release = claimAppBadge();
    return () => {
      cancelUnreadRecounts();
      setNotificationFavicon(0);
      release();
    };
  }, []);

  useEffect(() => {
    requestUnreadRecount(client, FIRST_RECOUNT_DELAY_MS);
  }, [client]);

  useMessageSubscription();
  usePrivatSubscription();
  useProjectSubscription();
  useTaskSubscription(teamId);
  useFileSubscription(teamId);
  useFolderSubscription(teamId);
  useDocSubscription(teamId);
  useEventSubscription();
  useTeamSubscription(userId);
  useUserSubscription(teamId);
  useReactionSubscription();
  useGithubInstallationSubscription();
}
