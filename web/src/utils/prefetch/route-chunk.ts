import { importDashboard } from "../../components/App/screens";
import type { PageKey } from "../../components/Dashboard/Mainscreen/pages";

export type RouteChunk = "chat" | "tasks" | "docs" | "files" | "meets" | "settings" | "home";

/** The screen the current route will show. */
export function routeChunkFor(pathname: string): RouteChunk {
  if (pathname.startsWith("/chats")) return "chat";
  const category = pathname.split("/").filter(Boolean)[1];
  switch (category) {
    case "tasks":
      return "tasks";
    case "docs":
      return "docs";
    case "files":
      return "files";
    case "meets":
      return "meets";
    case "profile":
      return "settings";
    default:
      return "home";
  }
}

const PAGE_OF: Record<RouteChunk, PageKey> = {
  chat: "chat",
  tasks: "tasks",
  docs: "docs",
  files: "files",
  meets: "meets",
  settings: "profile",
  home: "home",
};

/**
 * Starts loading the code of the screen the route will show, together with the dashboard around it, so the first
 * drawing finds both; a failed load is ignored (the screen retries when it mounts).
 */
export function preloadRouteChunk(pathname: string = window.location.pathname): Promise<unknown> {
  // The screen's importer is read from the dashboard's code once it is in: imported from here, the start-up code,
  // the screens would split the dashboard's modules into many more, smaller chunks of every first load.
  const key = PAGE_OF[routeChunkFor(pathname)];
  return importDashboard()
    .then((dashboard) => dashboard.PAGES[key]?.importer())
    .catch(() => undefined);
}
