import { afterEach, describe, expect, it, vi } from "vitest";
import { teamData } from "../../js/types/field-lists";
import { createCache } from "../data-layer/persistence";
import optimisticResponses, { EMPTY_DOCUMENT, generateCuid, isTempId, mergedOver, tempId, uuidV4 } from ".";

afterEach(() => vi.unstubAllEnvs());

describe("client ids", () => {
  it("generateCuid: 25 lower-case letters and digits, starting with c, unique within one millisecond", () => {
    vi.spyOn(Date, "now").mockReturnValue(1_765_000_000_000);
    const ids = Array.from({ length: 2000 }, generateCuid);
    vi.restoreAllMocks();
    for (const id of ids) expect(id).toMatch(/^c[0-9a-z]{24}$/);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids[0].slice(1, 9)).toBe((1_765_000_000_000).toString(36));
  });

  it("generateCuid pads a short random part with zeros to 25", () => {
    vi.spyOn(Math, "random").mockReturnValue(0.5);
    const id = generateCuid();
    vi.restoreAllMocks();
    expect(id).toHaveLength(25);
    expect(id.endsWith("0")).toBe(true);
  });

  it("temp ids carry the kind and the time", () => {
    vi.spyOn(Date, "now").mockReturnValue(42);
    expect([tempId(), tempId("task"), tempId("videocall")]).toEqual(["temp-42", "temp-task-42", "temp-videocall-42"]);
    vi.restoreAllMocks();
    expect(isTempId("temp-file")).toBe(true);
    expect(isTempId("c123")).toBe(false);
  });

  it("uuidV4 has the version and variant bits", () => {
    const ids = Array.from({ length: 50 }, uuidV4);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(new Set(ids).size).toBe(50);
  });
});

describe("optimistic answers", () => {
  it("setTeam without a logo shows the default team logo, and the new team reads complete", () => {
    vi.stubEnv("VITE_DEFAULT_TEAM_LOGO", " https://files.example.test/team.png ");
    vi.spyOn(Date, "now").mockReturnValue(42);
    const me = [{ __typename: "User" as const, id: "u1" }];
    const { setTeam } = optimisticResponses.setTeam({ name: "Fresh", users: me, invited: me });
    vi.restoreAllMocks();
    expect(setTeam).toMatchObject({ id: "temp-team-42", name: "Fresh", url: "app", logo: "https://files.example.test/team.png", storage: 0, users: me });
    expect(optimisticResponses.setTeam({ logo: "data:image/png;base64,AA" }).setTeam.logo).toBe("data:image/png;base64,AA");
    const cache = createCache();
    const id = `Team:${setTeam.id}`;
    cache.writeFragment({ id, fragment: teamData, data: setTeam });
    expect(cache.readFragment({ id, fragment: teamData })).toMatchObject({ name: "Fresh", meetingAssistant: false, onboarding: null });
  });

  it("team answers of existing teams keep the team's own fields; updateTeam carries every switch given", () => {
    const team = { id: "t1", name: "Acme", url: "acme", logo: "l.png", storage: 7, createdAt: "2026-01-01", meetingAssistant: true };
    const left = optimisticResponses.leaveTeam({ ...team, users: [], invited: [] }).leaveTeam;
    expect(left).toMatchObject({ id: "t1", name: "Acme", url: "acme", logo: "l.png", storage: 7, createdAt: "2026-01-01", users: [] });
    const updated = optimisticResponses.updateTeam(mergedOver(team, { team: "t1", meetingAssistant: false, reportsAi: true, name: undefined })).updateTeam;
    expect(updated).toMatchObject({ id: "t1", name: "Acme", url: "acme", meetingAssistant: false, reportsAi: true });
  });

  it("setTask without a name: empty name and letter, empty document body, full field list", () => {
    const { setTask } = optimisticResponses.setTask({ id: "c1", project: "p1", parentTask: "t0" });
    expect(setTask).toMatchObject({ id: "c1", name: "", letter: "", description: EMPTY_DOCUMENT, deletedAt: null, color: "#D5E1E4" });
    expect(setTask.project).toEqual({ __typename: "Project", id: "p1" });
    expect(setTask.parentTask).toEqual({ __typename: "Task", id: "t0" });
    expect(JSON.parse(EMPTY_DOCUMENT)[0]).toMatchObject({ id: "temp", type: "paragraph", content: [], children: [] });
  });

  it("ediTask: null parent clears, no parent keeps the cached one; values fall back to the cache", () => {
    const cached = { id: "t1", name: "Old", letter: "Ol", parentTask: { __typename: "Task", id: "p" }, positionSection: 3, lastMessage: "2026-01-01" };
    const cleared = optimisticResponses.ediTask({ id: "t1", parentTask: null }, cached).ediTask;
    const kept = optimisticResponses.ediTask({ id: "t1", name: "New" }, cached).ediTask;
    expect(cleared.parentTask).toBeNull();
    expect(kept.parentTask).toEqual(cached.parentTask);
    expect(kept).toMatchObject({ name: "New", letter: "Ne", positionSection: 3, lastMessage: "2026-01-01", unread: 0 });
  });

  it("ediDoc keeps an explicit null emoji", () => {
    expect(optimisticResponses.ediDoc({ id: "d", title: "T", emoji: null }).updateWall.emoji).toBeNull();
  });

  it("duplicateTask sorts right after its source", () => {
    const copy = optimisticResponses.duplicateTask({ id: "c2" }, { id: "t1", positionSection: 5, messages: [{ id: "m" }] }).duplicateTask;
    expect(copy.positionSection).toBeCloseTo(5.00001, 10);
    expect(copy).toMatchObject({ id: "c2", messages: [], files: [] });
  });

  it("leaveVideocall drops only the current user", () => {
    const cached = { id: "v", users: [{ id: "me" }, { id: "u2" }] };
    expect(optimisticResponses.leaveVideocall({ videocall: "v" }, cached, { id: "me" }).leaveVideocall.users).toEqual([{ id: "u2" }]);
  });

  it("setMessage gives mentions fresh UUIDs and falls back to a temp id", () => {
    const { setMessage } = optimisticResponses.setMessage({ body: "hi", privat: "c1", entities: [{ idMention: "u2", label: "Sam" }], author: { id: "me" } });
    expect(isTempId(setMessage.id)).toBe(true);
    expect(setMessage.entities[0]).toMatchObject({ __typename: "Entity", idMention: "u2" });
    expect(setMessage.entities[0].id).toMatch(/^[0-9a-f-]{36}$/);
    expect(setMessage.privat).toEqual({ __typename: "Privat", id: "c1" });
    expect(setMessage.task).toBeNull();
  });
});
