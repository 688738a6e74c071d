import { describe, expect, it } from "vitest";
import { boot, control, gql, signedIn, useStandIn } from "./testing.ts";
import { SEED } from "./seed.ts";

const s = useStandIn();

const GET_MESSAGES = `query GetMessages($privat: ID) { getMessages(privat: $privat) { id } }`;
const GET_USER = "query GetUser { getUser { id } }";

describe("fail next", () => {
  it.each([
    ["operation name", "GetMessages"],
    ["root field", "getMessages"],
  ])("answers the given text as a GraphQL error with HTTP 200, matched by %s, once", async (_c, operation) => {
    const jar = await signedIn(s.base);
    await control(s.base, "fail", { operation, message: "Network hiccup" });
    const failed = await gql(s.base, jar, GET_MESSAGES, { privat: SEED.privat });
    expect(failed.status).toBe(200);
    expect(failed.body).toEqual({ data: null, errors: [{ message: "Network hiccup", path: ["getMessages"] }] });
    const next = await gql(s.base, jar, GET_MESSAGES, { privat: SEED.privat });
    expect(next.body.data.getMessages).toHaveLength(20);
  });

  it("fails k times, leaves other operations alone, and answers an HTTP status when asked", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "fail", { operation: "GetUser", status: 502, times: 2 });
    const other = await gql(s.base, jar, GET_MESSAGES, { privat: SEED.privat });
    expect(other.body.data.getMessages).toHaveLength(20);
    expect((await gql(s.base, jar, GET_USER)).status).toBe(502);
    expect((await gql(s.base, jar, GET_USER)).status).toBe(502);
    expect((await gql(s.base, jar, GET_USER)).body.data.getUser.id).toBe(SEED.users.demo);
  });

  it("logs each request with its time, operation and the fault it met", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "log", undefined, "DELETE");
    const t0 = Date.now();
    await control(s.base, "fail", { operation: "GetUser", message: "jwt expired" });
    await gql(s.base, jar, GET_USER);
    await gql(s.base, jar, GET_USER);
    const log = await control(s.base, "log?kind=graphql");
    expect(log.map((e: any) => [e.operation, e.failed ?? null])).toEqual([["GetUser", "jwt expired"], ["GetUser", null]]);
    expect(log[0].t).toBeGreaterThanOrEqual(t0);
    expect(log[0].user).toBe(SEED.users.demo);
  });
});

describe("delay", () => {
  it("holds the matching answers back by the given time", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "delay", { operation: "GetUser", ms: 300, times: 1 });
    let t = Date.now();
    await gql(s.base, jar, GET_USER);
    expect(Date.now() - t).toBeGreaterThanOrEqual(290);
    t = Date.now();
    await gql(s.base, jar, GET_USER);
    expect(Date.now() - t).toBeLessThan(250);
  });
});

describe("hold", () => {
  it("keeps the matching answers until released, lets others through, and is used up", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "hold", { operation: "GetUser", times: 1 });
    let answered = false;
    const held = gql(s.base, jar, GET_USER).then((r) => ((answered = true), r));
    await expect.poll(async () => (await control(s.base, "hold")).holding).toEqual(["GetUser"]);
    // Another operation is not held.
    expect((await gql(s.base, jar, GET_MESSAGES, { privat: SEED.privat })).body.data.getMessages).toHaveLength(20);
    expect(answered).toBe(false);
    expect((await control(s.base, "hold/release", {})).released).toBe(1);
    expect((await held).body.data.getUser.id).toBe(SEED.users.demo);
    // The rule was for one request only.
    expect((await gql(s.base, jar, GET_USER)).body.data.getUser.id).toBe(SEED.users.demo);
  });

  it("a reset lets every held request go", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "hold", { operation: "GetUser" });
    const held = gql(s.base, jar, GET_USER);
    await expect.poll(async () => (await control(s.base, "hold")).holding).toHaveLength(1);
    await control(s.base, "reset", {});
    expect((await held).status).toBe(200);
  });
});

describe("paging and ids", () => {
  it("keeps a client-made id and makes 24-hex ids of its own", async () => {
    const jar = await signedIn(s.base);
    const q = `mutation SetTask($id: ID, $name: String!, $project: ID) { setTask(id: $id, name: $name, project: $project) { id } }`;
    const mine = await gql(s.base, jar, q, { id: "ckclientmade0000000000001", name: "A", project: SEED.spaces.engineering });
    expect(mine.body.data.setTask.id).toBe("ckclientmade0000000000001");
    const theirs = await gql(s.base, jar, q, { name: "B", project: SEED.spaces.engineering });
    expect(theirs.body.data.setTask.id).toMatch(/^[0-9a-f]{24}$/);
  });
});

describe("test control", () => {
  it("exists only in test mode", async () => {
    const plain = await boot({ test: false });
    try {
      expect((await fetch(plain.base + "/__test/log")).status).toBe(404);
    } finally {
      await plain.close();
    }
  });

  it("reset brings back the seed and drops sessions", async () => {
    const jar = await signedIn(s.base);
    await gql(s.base, jar, `mutation { delProject(project: "${SEED.spaces.marketing}") { id } }`);
    await control(s.base, "reset", {});
    expect((await gql(s.base, jar, GET_USER)).body.errors[0].message).toBe("Token expired or invalid");
    const again = await signedIn(s.base);
    const spaces = (await gql(s.base, again, "query GetProjects { getProjects { id } }")).body.data.getProjects;
    expect(spaces.map((p: any) => p.id)).toContain(SEED.spaces.marketing);
  });
});
