import { describe, expect, it, vi } from "vitest";

const loaded: string[] = [];
const importer = (name: string) => () => {
  loaded.push(name);
  return Promise.resolve({ default: () => null });
};
const PAGES = Object.fromEntries(["chat", "tasks", "docs", "files", "meets", "profile", "home"].map((k) => [k, { importer: importer(k) }]));
vi.mock("../../components/App/screens", () => ({
  importDashboard: () => {
    loaded.push("dashboard");
    return Promise.resolve({ default: () => null, PAGES });
  },
}));

const { preloadRouteChunk } = await import("./route-chunk");

describe("preloadRouteChunk", () => {
  it.each([
    ["/chats/x", "chat"],
    ["/overview/tasks", "tasks"],
    ["/overview/profile", "profile"],
    ["/overview", "home"],
  ])("on %s loads the dashboard and the %s screen", async (path, screen) => {
    loaded.length = 0;
    await preloadRouteChunk(path);
    expect(loaded.sort()).toEqual(["dashboard", screen].sort());
  });
});
