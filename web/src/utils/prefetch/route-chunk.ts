import { importDashboard } from "../../components/App/screens";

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

// The section screens are still parts of the dashboard's own code; each gets
// its own importer here when it becomes a separate chunk.
const IMPORTERS: Record<RouteChunk, () => Promise<unknown>> = {
  chat: importDashboard,
  tasks: importDashboard,
  docs: importDashboard,
  files: importDashboard,
  meets: importDashboard,
  settings: importDashboard,
  home: importDashboard,
};

/** Starts loading the code of the screen the route will show; a failed load is ignored. */
export function preloadRouteChunk(pathname: string = window.location.pathname): Promise<unknown> {
  return IMPORTERS[routeChunkFor(pathname)]().catch(() => undefined);
}
