import net from "node:net";
import { describe, expect, it } from "vitest";
import { LIMIT_ERRORS, MAX_BODY_BYTES, MAX_DOCUMENT_BYTES, MAX_SIGNED_OUT_BODY_BYTES } from "./limits.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

// No request brings the stand-in down: each fault answers its own request and closes only its connection.

const s = useStandIn();

/** Sends raw bytes and answers the first line the server writes back (empty when it only closes). */
function raw(text: string): Promise<string> {
  const { hostname, port } = new URL(s.base);
  return new Promise((resolve, reject) => {
    const sock = net.connect(Number(port), hostname, () => sock.write(text));
    let got = "";
    sock.on("data", (d) => {
      got += d.toString("latin1");
      if (got.includes("\r\n")) sock.destroy();
    });
    sock.on("close", () => resolve(got.split("\r\n")[0]));
    sock.on("error", reject);
  });
}
const upgradeTo = (path: string) =>
  raw(`GET ${path} HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n`);
const post = (body: string) => fetch(s.base + "/", { method: "POST", headers: { "content-type": "application/json" }, body });
const stillUp = async () => expect((await gql(s.base, null, "{ checkEmail(email: \"x@y.z\") }")).body.data.checkEmail).toBe("No Registered");

describe("malformed requests", () => {
  it.each([
    ["an upgrade to a badly encoded collaboration room", () => upgradeTo("/collaboration/%E0%A4%A"), "HTTP/1.1 400"],
    ["an upgrade to an address that is no address", () => upgradeTo("//["), "HTTP/1.1 400"],
    ["a request for an address that is no address", () => raw("GET //[ HTTP/1.1\r\nHost: x\r\n\r\n"), "HTTP/1.1 400"],
  ])("%s answers an error and the server stays up", async (_name, send, status) => {
    expect(await send()).toMatch(new RegExp(`^${status}`));
    await stillUp();
  });

  it.each([
    ["variables that are not an object", "{\"query\":\"{ getUser { id } }\",\"variables\":\"x\"}", LIMIT_ERRORS.shape],
    ["variables alone", "{\"variables\":\"x\"}", LIMIT_ERRORS.shape],
    ["a null body", "null", LIMIT_ERRORS.shape],
    ["a body that is no JSON", "{", LIMIT_ERRORS.notJson],
  ])("GraphQL with %s answers 400 with a message", async (_name, body, message) => {
    const res = await post(body);
    expect(res.status).toBe(400);
    expect((await res.json()).errors[0].message).toBe(message);
    await stillUp();
  });

  it("a store address with a bad percent-encoding answers 400 with a message", async () => {
    const res = await fetch(s.storeBase + "/store/%");
    expect(res.status).toBe(400);
    expect((await res.json()).errors[0].message).toBe(LIMIT_ERRORS.badAddress);
  });
});

describe("GraphQL limits", () => {
  const nested = (n: number) => `{ getTeam { ${"users { team { ".repeat(n)}id${" } }".repeat(n)} } }`;
  it.each([
    ["a query nesting team { users { … } } 200 times", nested(200), LIMIT_ERRORS.depth],
    ["a query a little past the limit", nested(5), LIMIT_ERRORS.depth],
    ["a query repeating a field by 2000 aliases", `{ ${Array.from({ length: 2000 }, (_, i) => `a${i}: getUser { id }`).join(" ")} }`, LIMIT_ERRORS.cost],
    ["a fragment spread into itself many times over", `query { getTeam { ...A } }
      fragment A on Team { ${Array.from({ length: 40 }, (_, i) => `u${i}: users { ...B }`).join(" ")} }
      fragment B on User { ${Array.from({ length: 40 }, (_, i) => `f${i}: firstname`).join(" ")} }`, LIMIT_ERRORS.cost],
  ])("refuses %s before running it", async (_name, query, message) => {
    const res = await post(JSON.stringify({ query }));
    expect(res.status).toBe(400);
    expect((await res.json()).errors[0].message).toBe(message);
  });

  it("runs a query within the limits", async () => {
    const r = await gql(s.base, null, nested(3));
    expect(r.status).toBe(200);
    expect(r.body.errors[0].message).toBe("No access token");
  });

  // A long document is refused from its length: parsing megabytes of it would hold the server for seconds.
  const longDocument = (mib: number) => JSON.stringify({ query: `{ ${"getUser { id } ".repeat((mib * 1024 * 1024) / 16)} }` });
  it.each<[string, boolean, number, string, number]>([
    ["a signed-out request of a 1 MiB document", false, 1, LIMIT_ERRORS.signedOutBodySize, 413],
    ["a signed-out request just past its body limit", false, MAX_SIGNED_OUT_BODY_BYTES / (1024 * 1024) + 0.01, LIMIT_ERRORS.signedOutBodySize, 413],
    ["a signed-in request of a 1 MiB document", true, 1, LIMIT_ERRORS.documentSize, 400],
    ["a signed-in request of a document just past its limit", true, MAX_DOCUMENT_BYTES / (1024 * 1024) + 0.01, LIMIT_ERRORS.documentSize, 400],
  ])("refuses %s before parsing it", async (_name, session, mib, message, status) => {
    const cookie = session ? (await signedIn(s.base)).header() : "";
    const before = JSON.stringify(s.store.types().map((t) => s.store.list(t)));
    const res = await fetch(s.base + "/", { method: "POST", headers: { "content-type": "application/json", ...(cookie ? { cookie } : {}) }, body: longDocument(mib) });
    expect(res.status).toBe(status);
    expect((await res.json()).errors[0].message).toBe(message);
    expect(JSON.stringify(s.store.types().map((t) => s.store.list(t)))).toBe(before);
    await stillUp();
  });

  it("refuses a signed-out request of a 15 MiB document from its length, before reading it", async () => {
    const line = await raw(`POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: ${15 * 1024 * 1024}\r\n\r\n{"query":"{ `);
    expect(line).toMatch(/^HTTP\/1.1 413/);
    await stillUp();
  });

  it("takes a signed-out request of the size a sign-up page sends", async () => {
    const res = await post(JSON.stringify({ query: "query($e: String!) { checkEmail(email: $e) }", variables: { e: `${"x".repeat(2000)}@y.z` } }));
    expect(res.status).toBe(200);
  });

  it("refuses a body past the limit from its length, before reading it", async () => {
    const line = await raw(`POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: ${MAX_BODY_BYTES + 1}\r\n\r\n{`);
    expect(line).toMatch(/^HTTP\/1.1 413/);
    await stillUp();
  });
});

describe("a fault inside a handler", () => {
  it("answers 500 for that request and the next one is served", async () => {
    const handle = s.files.handle;
    s.files.handle = () => {
      throw new Error("boom");
    };
    try {
      expect((await fetch(s.storeBase + "/store/x")).status).toBe(500);
    } finally {
      s.files.handle = handle;
    }
    await stillUp();
  });

  it("answers a failed upgrade with an error and the next one is served", async () => {
    const up = s.collab.upgrade;
    s.collab.upgrade = () => {
      throw new Error("boom");
    };
    try {
      expect(await upgradeTo("/collaboration/room")).toMatch(/^HTTP\/1.1 500/);
    } finally {
      s.collab.upgrade = up;
    }
    await stillUp();
  });
});
