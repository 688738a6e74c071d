import { describe, expect, it } from "vitest";
import WebSocket from "ws";
import { control, gql, Jar, signedIn, useStandIn } from "./testing.ts";
import { SEED } from "./seed.ts";
import { LIMIT_ERRORS } from "./limits.ts";

const s = useStandIn();

type Conn = { ws: WebSocket; outcome: Promise<"ack" | number>; closed: Promise<number>; messages: any[]; next: (type: string) => Promise<any> };

/** Opens a graphql-transport-ws socket and sends connection_init with the given payload. */
function connect(params?: Record<string, unknown>): Conn {
  const ws = new WebSocket(s.base.replace("http", "ws") + "/graphql", "graphql-transport-ws");
  const messages: any[] = [];
  const waiters: [string, (m: any) => void][] = [];
  const outcome = new Promise<"ack" | number>((resolve) => {
    ws.on("open", () => ws.send(JSON.stringify({ type: "connection_init", ...(params ? { payload: params } : {}) })));
    ws.on("message", (raw) => {
      const m = JSON.parse(String(raw));
      messages.push(m);
      if (m.type === "connection_ack") resolve("ack");
      const i = waiters.findIndex(([t]) => t === m.type);
      if (i >= 0) waiters.splice(i, 1)[0][1](m);
    });
    ws.on("close", (code) => resolve(code));
    ws.on("error", () => resolve(-1));
  });
  const closed = new Promise<number>((resolve) => ws.on("close", (code) => resolve(code)));
  const next = (type: string) =>
    new Promise<any>((resolve, reject) => {
      const seen = messages.findIndex((m) => m.type === type);
      if (seen >= 0) return resolve(messages.splice(seen, 1)[0]);
      waiters.push([type, (m) => (messages.splice(messages.indexOf(m), 1), resolve(m))]);
      setTimeout(() => reject(new Error(`no ${type} message`)), 3000);
    });
  return { ws, outcome, closed, messages, next };
}

const paramsOf = (jar: Jar) => ({ authorization: `Bearer ${jar.get("ws-access-token")}`, user: jar.get("user") });

function subscribe(c: Conn, id: string, query: string, variables: Record<string, unknown> = {}) {
  c.ws.send(JSON.stringify({ id, type: "subscribe", payload: { query, variables } }));
}

describe("connection_init", () => {
  it("acknowledges a valid bearer token with its user", async () => {
    const jar = await signedIn(s.base);
    const c = connect(paramsOf(jar));
    expect(await c.outcome).toBe("ack");
    c.ws.close();
  });

  it.each([
    ["an unknown token", (j: Jar) => ({ ...paramsOf(j), authorization: "Bearer " + "0".repeat(48) })],
    ["a user that is not the token's", (j: Jar) => ({ ...paramsOf(j), user: encodeURIComponent(JSON.stringify({ id: SEED.users.alex })) })],
    ["a malformed user", (j: Jar) => ({ ...paramsOf(j), user: "%7Bnot json" })],
  ])("closes with 4403 for %s", async (_c, params) => {
    const jar = await signedIn(s.base);
    expect(await connect(params(jar)).outcome).toBe(4403);
  });

  it("closes with 4403 once the token has expired", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "expire", { kind: "access" });
    expect(await connect(paramsOf(jar)).outcome).toBe(4403);
    const log = await control(s.base, "log?kind=ws-rejected");
    expect(log[0]).toMatchObject({ failed: "expired", code: 4403 });
  });

  it.each<[string, (jar: Jar) => Promise<unknown>]>([
    ["signs out", (jar) => gql(s.base, jar, "mutation { logout }")],
    ["deletes the account", (jar) => gql(s.base, jar, "mutation { removeAccount }")],
    ["has every session ended on the server", () => control(s.base, "revoke", { user: SEED.users.alex })],
  ])("closes an open socket with 4401 when its person %s", async (_case, end) => {
    const jar = await signedIn(s.base, "alex@tessarune.test");
    const c = connect(paramsOf(jar));
    expect(await c.outcome).toBe("ack");
    subscribe(c, "1", "subscription { subTask(team: \"" + SEED.team + "\") { id } }");
    await end(jar);
    expect(await c.closed).toBe(4401);
  });

  it("lets a guest in without parameters, but only to what guests may use", async () => {
    const c = connect();
    expect(await c.outcome).toBe("ack");
    subscribe(c, "1", "subscription SubMessage { subMessage { id } }");
    const err = await c.next("next");
    expect(err.payload.errors[0]).toMatchObject({ message: "No access token", path: ["subMessage"] });
    // Guests' requests are for the members who admit them.
    subscribe(c, "2", `subscription SubInvited($m: ID!) { subInvited(meetingroom: $m) { id name } }`, { m: SEED.meetingroom });
    expect((await c.next("next")).payload.errors[0]).toMatchObject({ message: "No access token", path: ["subInvited"] });
    subscribe(c, "3", "subscription SubVideocall { subVideocall { id } }");
    await new Promise((r) => setTimeout(r, 100));
    await control(s.base, "push", { field: "subVideocall", payload: { id: "a".repeat(24) } });
    expect((await c.next("next")).payload.data.subVideocall).toEqual({ id: "a".repeat(24) });
    c.ws.close();
  });
});

describe("pushes", () => {
  it("sends a changed record to every member, its author included, and not to others", async () => {
    const dana = await signedIn(s.base);
    const alex = await signedIn(s.base, "alex@tessarune.test");
    const priya = await signedIn(s.base, "priya@tessarune.test");
    const q = "subscription SubMessage { subMessage { id body author { id } privat { id } } }";
    const conns = [dana, alex, priya].map((j) => connect(paramsOf(j)));
    for (const c of conns) {
      expect(await c.outcome).toBe("ack");
      subscribe(c, "m", q);
    }
    await new Promise((r) => setTimeout(r, 100));
    const sent = await gql(s.base, dana,
      `mutation SetMessage($id: ID, $body: String, $privat: ID) { setMessage(id: $id, body: $body, privat: $privat) { id } }`,
      { id: "ckmsg00000000000000000001", body: "hi", privat: SEED.privat });
    expect(sent.body.data.setMessage.id).toBe("ckmsg00000000000000000001");

    for (const c of conns.slice(0, 2)) {
      const m = await c.next("next");
      expect(m.payload.data.subMessage).toEqual({
        id: "ckmsg00000000000000000001", body: "hi", author: { id: SEED.users.demo }, privat: { id: SEED.privat },
      });
    }
    // Priya is not in the private conversation.
    await new Promise((r) => setTimeout(r, 150));
    expect(conns[2].messages.filter((m) => m.type === "next")).toEqual([]);
    conns.forEach((c) => c.ws.close());
  });

  it("pushes a soft-deleted task with deletedAt set", async () => {
    const jar = await signedIn(s.base);
    const c = connect(paramsOf(jar));
    await c.outcome;
    subscribe(c, "t", "subscription SubTask($team: ID!) { subTask(team: $team) { id deletedAt } }", { team: SEED.team });
    await new Promise((r) => setTimeout(r, 100));
    const tasks = (await gql(s.base, jar, "query { getTasksNew(project: \"" + SEED.spaces.engineering + "\") { id } }")).body.data.getTasksNew;
    await gql(s.base, jar, "mutation DelTask($task: ID!) { delTask(task: $task) { id } }", { task: tasks[0].id });
    const m = await c.next("next");
    expect(m.payload.data.subTask.id).toBe(tasks[0].id);
    expect(m.payload.data.subTask.deletedAt).toBeTruthy();
    c.ws.close();
  });

  it("refuses a team subscription for another team", async () => {
    const jar = await signedIn(s.base);
    const c = connect(paramsOf(jar));
    await c.outcome;
    subscribe(c, "t", "subscription SubTask($team: ID!) { subTask(team: $team) { id } }", { team: "f".repeat(24) });
    expect((await c.next("next")).payload.errors[0].message).toBe("Wrong team");
    c.ws.close();
  });
});

describe("socket faults", () => {
  it("refuses new sockets while asked to, then accepts again", async () => {
    const jar = await signedIn(s.base);
    await control(s.base, "sockets/refuse", { refuse: true });
    expect(await connect(paramsOf(jar)).outcome).not.toBe("ack");
    expect((await control(s.base, "log?kind=ws-refused")).length).toBe(1);
    expect((await control(s.base, "log?kind=ws-upgrade")).length).toBe(1);
    await control(s.base, "sockets/refuse", { refuse: false });
    const c = connect(paramsOf(jar));
    expect(await c.outcome).toBe("ack");
    c.ws.close();
  });

  it("drops open sockets", async () => {
    const jar = await signedIn(s.base);
    const c = connect(paramsOf(jar));
    expect(await c.outcome).toBe("ack");
    const closed = new Promise<number>((r) => c.ws.on("close", (code) => r(code)));
    expect(await control(s.base, "sockets/drop", { code: 1012 })).toMatchObject({ dropped: 1 });
    expect(await closed).toBe(1012);
  });

  it("fails a named subscription on request", async () => {
    const jar = await signedIn(s.base);
    const c = connect(paramsOf(jar));
    await c.outcome;
    await control(s.base, "fail", { operation: "SubProject", message: "boom" });
    subscribe(c, "p", "subscription SubProject { subProject { id } }");
    expect((await c.next("error")).payload[0]).toMatchObject({ message: "boom", path: ["subProject"] });
    c.ws.close();
  });
});

describe("limits over the socket", () => {
  it("refuses a subscription nested past the depth limit with an error, and the socket goes on serving", async () => {
    const jar = await signedIn(s.base);
    const c = connect(paramsOf(jar));
    expect(await c.outcome).toBe("ack");
    const deep = `subscription { subTeam(user: "${SEED.users.demo}") { ${"users { team { ".repeat(6)}id${" } }".repeat(6)} } }`;
    subscribe(c, "deep", deep);
    const refused = await c.next("error");
    expect(refused.id).toBe("deep");
    expect(refused.payload[0].message).toBe(LIMIT_ERRORS.depth);
    expect(c.ws.readyState).toBe(WebSocket.OPEN);
    c.ws.close();
  });

  it("refuses a guest's subscription of a megabytes-long document before parsing it, and the socket goes on serving", async () => {
    const c = connect();
    expect(await c.outcome).toBe("ack");
    subscribe(c, "long", `subscription { ${"a ".repeat(512 * 1024)} }`);
    const refused = await c.next("error");
    expect(refused.payload[0].message).toBe(LIMIT_ERRORS.documentSize);
    expect(c.ws.readyState).toBe(WebSocket.OPEN);
    c.ws.close();
  });
});
