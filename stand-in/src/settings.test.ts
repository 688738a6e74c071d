import { describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { SETTINGS_ERRORS } from "./settings.ts";
import { gql, PASSWORD, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const S = SEED.spaces;
const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test" } as const;
const DAY = 86_400_000;

const call = async (who: keyof typeof EMAILS, query: string, variables: Record<string, unknown> = {}) => {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data ?? {}, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
};

const SET = `mutation SetSetting($id: ID, $name: String!, $active: Boolean!, $type: String) { setSetting(id: $id, name: $name, active: $active, type: $type) { id name active } }`;
const MY_SETTINGS = `query { getUser { settings { id name active } } }`;

describe("setSetting", () => {
  it("stores a new switch, then changes that same record by its id or its name", async () => {
    const first = await call("demo", SET, { name: "email_task-create", active: false });
    expect(first.data.setSetting).toMatchObject({ name: "email_task-create", active: false });
    const id = first.data.setSetting.id;
    await call("demo", SET, { id, name: "email_task-create", active: true });
    await call("demo", SET, { name: "email_task-create", active: false });
    expect((await call("demo", MY_SETTINGS)).data.getUser.settings).toEqual([{ id, name: "email_task-create", active: false }]);
  });

  it("refuses another user's setting and a setting without a name", async () => {
    const { id } = (await call("demo", SET, { name: "darkmode", active: true })).data.setSetting;
    expect((await call("alex", SET, { id, name: "darkmode", active: false })).errors).toEqual([SETTINGS_ERRORS.wrongSetting]);
    expect((await call("alex", SET, { name: " ", active: false })).errors).toEqual([SETTINGS_ERRORS.badName]);
    expect((await call("demo", MY_SETTINGS)).data.getUser.settings).toEqual([{ id, name: "darkmode", active: true }]);
  });
});

describe("a password change", () => {
  const EDIT = `mutation EdiUser($id: ID!, $password: String, $currentPassword: String) { ediUser(id: $id, password: $password, currentPassword: $currentPassword) { id } }`;
  const LOGIN = `mutation Login($email: String!, $password: String) { login(email: $email, password: $password) { token } }`;
  const login = async (password: string) => (await gql(s.base, null, LOGIN, { email: EMAILS.demo, password })).body.errors?.[0]?.message ?? "ok";

  it.each([
    ["without the current password", undefined],
    ["with a wrong current password", "not-it"],
  ])("is refused %s, and the old password still works", async (_, currentPassword) => {
    const r = await call("demo", EDIT, { id: SEED.users.demo, password: "new-secret-1", currentPassword });
    expect(r.errors).toEqual(["Wrong password"]);
    expect(await login("new-secret-1")).toBe("Wrong password");
    expect(await login(PASSWORD)).toBe("ok");
  });

  it("takes the new password with the current one", async () => {
    expect((await call("demo", EDIT, { id: SEED.users.demo, password: "new-secret-1", currentPassword: PASSWORD })).errors).toEqual([]);
    expect(await login("new-secret-1")).toBe("ok");
    expect(await login(PASSWORD)).toBe("Wrong password");
  });
});

describe("recently deleted items", () => {
  const LIST = `query { getDeletedItems { id type name deletedAt expiresAt project { id } } }`;
  const RESTORE = `mutation RestoreDeletedItem($id: ID!, $type: String!) { restoreDeletedItem(id: $id, type: $type) { id type name } }`;
  const PURGE = `mutation PurgeDeletedItem($id: ID!, $type: String!) { purgeDeletedItem(id: $id, type: $type) { id } }`;
  const ids = async (who: keyof typeof EMAILS) =>
    ((await call(who, LIST)).data.getDeletedItems as { id: string }[]).map((x) => x.id);
  const binned = (type: string, fields: Record<string, unknown>) =>
    s.store.put(type, { team: SEED.team, author: SEED.users.demo, createdAt: new Date().toISOString(), ...fields });

  it("lists what the caller may change, newest deletion first, with an expiry 30 days after the deletion", async () => {
    const older = binned("Task", { name: "Older", project: S.marketing, deletedAt: new Date(Date.now() - 3 * DAY).toISOString() });
    const newer = binned("Task", { name: "Newer", project: S.marketing, deletedAt: new Date(Date.now() - DAY).toISOString() });
    const expired = binned("Task", { name: "Gone", project: S.marketing, deletedAt: new Date(Date.now() - 31 * DAY).toISOString() });
    const list = (await call("demo", LIST)).data.getDeletedItems as { id: string; deletedAt: string; expiresAt: string }[];
    const mine = list.filter((x) => [older.id, newer.id, expired.id].includes(x.id));
    expect(mine.map((x) => x.id)).toEqual([newer.id, older.id]);
    expect(Date.parse(mine[0].expiresAt) - Date.parse(mine[0].deletedAt)).toBe(30 * DAY);
    expect(list.map((x) => x.deletedAt)).toEqual([...list.map((x) => x.deletedAt)].sort().reverse());
    // Alex is not in Marketing.
    expect(await ids("alex")).not.toContain(newer.id);
  });

  it("restores an item: it is live again and leaves the bin", async () => {
    const t = binned("Task", { name: "Back", project: S.engineering, deletedAt: new Date().toISOString() });
    const r = await call("alex", RESTORE, { id: t.id, type: "task" });
    expect(r.errors).toEqual([]);
    expect(r.data.restoreDeletedItem).toMatchObject({ id: t.id, type: "task", name: "Back" });
    expect(s.store.get("Task", t.id)!.deletedAt).toBeNull();
    expect(await ids("demo")).not.toContain(t.id);
  });

  it("purges an item for good: it cannot be restored afterwards", async () => {
    const w = binned("Wall", { title: "Gone doc", project: S.engineering, deletedAt: new Date().toISOString() });
    expect((await call("demo", PURGE, { id: w.id, type: "doc" })).errors).toEqual([]);
    expect(s.store.get("Wall", w.id)).toBeUndefined();
    expect((await call("demo", RESTORE, { id: w.id, type: "doc" })).errors).toEqual([SETTINGS_ERRORS.wrongItem]);
  });

  it.each([
    ["a task of a space the caller is not in", "Task", "task", { project: S.marketing }],
    ["another member's event", "Event", "event", { title: "Theirs" }],
    ["a live item", "Task", "task", { project: S.engineering, deletedAt: null }],
    ["an item past its expiry", "Task", "task", { project: S.engineering, deletedAt: new Date(Date.now() - 31 * DAY).toISOString() }],
    ["an unknown kind", "Task", "widget", { project: S.engineering }],
  ])("refuses %s, to restore and to purge alike", async (_, type, kind, fields: Record<string, unknown>) => {
    const r = binned(type, { name: "X", deletedAt: new Date().toISOString(), ...fields });
    const before = { ...r };
    for (const op of [RESTORE, PURGE]) expect((await call("alex", op, { id: r.id, type: kind })).errors).toEqual([SETTINGS_ERRORS.wrongItem]);
    expect(s.store.get(type, r.id)).toEqual(before);
  });
});
