import { describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;

async function as(email: string, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, email), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const DEMO = "demo@tessarune.test";
const SAM = "sam@tessarune.test";
const PAGE = "query GetNotifications($first: Int, $after: Int) { getNotifications(first: $first, after: $after) { id read marked createdAt } }";

describe("notifications", () => {
  it("page newest first after those already loaded", async () => {
    for (let i = 0; i < 5; i++) {
      s.store.put("Notification", { user: U.demo, type: "task", description: `n${i}`, read: false, marked: false, createdAt: new Date(Date.now() - i * 1000).toISOString() });
    }
    const all = (await as(DEMO, PAGE, { first: 100 })).data.getNotifications;
    const first = (await as(DEMO, PAGE, { first: 3 })).data.getNotifications;
    const next = (await as(DEMO, PAGE, { first: 3, after: 3 })).data.getNotifications;
    expect([...first, ...next].map((n: { id: string }) => n.id)).toEqual(all.slice(0, 6).map((n: { id: string }) => n.id));
    const times = all.map((n: { createdAt: string }) => Date.parse(n.createdAt));
    expect(times).toEqual([...times].sort((a, b) => b - a));
  });

  it("are read all at once and marked one by one, each user only their own", async () => {
    const sams = s.store.put("Notification", { user: U.sam, type: "task", description: "for Sam", read: false, marked: false, createdAt: new Date().toISOString() });
    expect((await as(DEMO, "mutation { readNotifications }")).data.readNotifications).toBe(true);
    expect(s.store.list("Notification", (n) => n.user === U.demo && !n.read)).toEqual([]);
    expect(s.store.get("Notification", sams.id)!.read).toBe(false);

    const [mine] = s.store.list("Notification", (n) => n.user === U.demo && !n.marked);
    const marked = await as(DEMO, "mutation($n: ID) { markNotification(notification: $n) { id marked } }", { n: mine.id });
    expect(marked.data.markNotification).toEqual({ id: mine.id, marked: true });
    expect((await as(SAM, "mutation($n: ID) { markNotification(notification: $n) { id } }", { n: mine.id })).errors).toEqual(["Wrong notification"]);
  });

  it("keep the browser's push token for the user", async () => {
    expect((await as(DEMO, "mutation($t: String) { setIdbrowser(token: $t) }", { t: "tok-1" })).data.setIdbrowser).toBe(true);
    expect(s.store.get("User", U.demo)!.idBrowser).toBe("tok-1");
    expect((await as(DEMO, "mutation($t: String) { setIdbrowser(token: $t) }", { t: "" })).errors).toEqual(["A token is required"]);
    expect((await gql(s.base, null, "mutation { setIdbrowser(token: \"x\") }")).body.errors[0].message).toBe("No access token");
  });
});
