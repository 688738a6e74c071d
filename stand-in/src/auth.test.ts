import { request } from "node:http";
import { describe, expect, it } from "vitest";
import { cookieScope } from "./auth.ts";
import { boot, control, gql, Jar, LOGIN, PASSWORD, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();

const GET_USER = "query GetUser { getUser { id email } }";
const REFRESH = "mutation RefreshToken { refreshToken { token } }";

describe("sign-in cookies", () => {
  it("sets user and ws-access-token readable by scripts and keeps the refresh credential HttpOnly", async () => {
    const jar = new Jar();
    const r = await gql(s.base, jar, LOGIN, { email: "demo@tessarune.test", password: PASSWORD });
    expect(r.status).toBe(200);
    expect(r.body.data.login.user.team.url).toBe("app");

    const user = jar.cookies.get("user")!;
    expect(user.httpOnly).toBe(false);
    const parsed = JSON.parse(decodeURIComponent(user.value));
    expect(parsed).toMatchObject({ id: r.body.data.login.user.id, email: "demo@tessarune.test" });
    // Stored URL-encoded: no raw JSON characters in the cookie.
    expect(user.value).not.toMatch(/[{}"]/);

    expect(jar.cookies.get("ws-access-token")!.httpOnly).toBe(false);
    expect(jar.get("ws-access-token")).toBe(r.body.data.login.token);
    expect(jar.cookies.get("refresh-token")!.httpOnly).toBe(true);
    expect(jar.cookies.get("access-token")!.httpOnly).toBe(true);

    const me = await gql(s.base, jar, GET_USER);
    expect(me.body.data.getUser.email).toBe("demo@tessarune.test");
  });

  it.each([
    ["unknown address", "nobody@tessarune.test", PASSWORD, "No such user found"],
    ["wrong password", "demo@tessarune.test", "nope", "Wrong password"],
  ])("refuses a sign-in with an %s", async (_case, email, password, text) => {
    const jar = new Jar();
    const r = await gql(s.base, jar, LOGIN, { email, password });
    expect(r.status).toBe(200);
    expect(r.body.errors[0]).toMatchObject({ message: text, path: ["login"] });
    expect(jar.cookies.size).toBe(0);
  });

  it("never answers a password", async () => {
    const jar = await signedIn(s.base);
    const r = await gql(s.base, jar, "query { getUser { password } getUsers { password } }");
    expect(r.body.data.getUser.password).toBeNull();
    expect(r.body.data.getUsers.every((u: any) => u.password === null)).toBe(true);
  });
});

describe("token errors", () => {
  it("answers 'No access token' without a session, as a GraphQL error with HTTP 200 and the root field in path", async () => {
    const r = await gql(s.base, null, GET_USER);
    expect(r.status).toBe(200);
    expect(r.body.errors).toEqual([expect.objectContaining({ message: "No access token", path: ["getUser"] })]);
  });

  it("answers 'jwt expired' once the token is expired, and a refresh renews the session", async () => {
    const jar = await signedIn(s.base);
    const before = { ws: jar.get("ws-access-token"), refresh: jar.get("refresh-token"), user: jar.get("user") };
    expect(await control(s.base, "expire", { kind: "access" })).toMatchObject({ expired: 1 });

    const expired = await gql(s.base, jar, GET_USER);
    expect(expired.body.errors[0]).toMatchObject({ message: "jwt expired", path: ["getUser"] });

    const refreshed = await gql(s.base, jar, REFRESH);
    expect(refreshed.body.data.refreshToken.token).toBe(jar.get("ws-access-token"));
    expect(jar.get("ws-access-token")).not.toBe(before.ws);
    expect(jar.get("refresh-token")).not.toBe(before.refresh);
    expect(jar.get("user")).toBe(before.user);
    expect((await gql(s.base, jar, GET_USER)).body.data.getUser.email).toBe("demo@tessarune.test");
  });

  it("spends a refresh credential: presenting it twice fails with 'Invalid refresh token'", async () => {
    const jar = await signedIn(s.base);
    const stale = new Jar();
    stale.cookies = new Map(jar.cookies);
    expect((await gql(s.base, jar, REFRESH)).body.data.refreshToken.token).toBeTruthy();
    const again = await gql(s.base, stale, REFRESH);
    expect(again.body.errors[0]).toMatchObject({ message: "Invalid refresh token", path: ["refreshToken"] });
    // The failed refresh clears the session cookies: the browser no longer counts as signed in.
    const cleared = again.res.headers.getSetCookie();
    expect(cleared.map((c) => c.split("=")[0]).sort()).toEqual(["access-token", "refresh-token", "user", "ws-access-token"]);
    expect(cleared.every((c) => /Max-Age=0/.test(c))).toBe(true);
    expect(stale.cookies.size).toBe(0);
  });

  it.each([
    ["no refresh cookie", (j: Jar) => j.cookies.delete("refresh-token")],
    ["an expired refresh credential", async () => void (await control(s.base, "expire", { kind: "refresh" }))],
    ["a session revoked on the server", async () => void (await control(s.base, "revoke", {}))],
  ])("refuses a refresh with %s and clears the session cookies", async (_case, spoil) => {
    const jar = await signedIn(s.base);
    await spoil(jar);
    const r = await gql(s.base, jar, REFRESH);
    expect(r.body.errors[0].message).toBe("Invalid refresh token");
    expect(jar.get("user")).toBeUndefined();
    expect(jar.get("ws-access-token")).toBeUndefined();
  });

  it("a session revoked on the server answers 'Token expired or invalid'; other users' sessions go on", async () => {
    const demo = await signedIn(s.base);
    const alex = await signedIn(s.base, "alex@tessarune.test");
    const demoId = JSON.parse(decodeURIComponent(demo.get("user")!)).id;
    expect(await control(s.base, "revoke", { user: demoId })).toMatchObject({ revoked: 2 });
    expect((await gql(s.base, demo, GET_USER)).body.errors[0].message).toBe("Token expired or invalid");
    expect((await gql(s.base, alex, GET_USER)).body.data.getUser.email).toBe("alex@tessarune.test");
  });

  it("answers 'Token expired or invalid' for a token it never issued", async () => {
    const jar = await signedIn(s.base);
    jar.cookies.set("access-token", { value: "f".repeat(48), httpOnly: true, raw: "" });
    expect((await gql(s.base, jar, GET_USER)).body.errors[0].message).toBe("Token expired or invalid");
  });

  it("sign-out clears every session cookie and ends the session server-side", async () => {
    const jar = await signedIn(s.base);
    const kept = jar.header();
    const r = await gql(s.base, jar, "mutation Logout { logout }");
    expect(r.body.data.logout).toBe(true);
    const cleared = r.res.headers.getSetCookie();
    expect(cleared.map((c) => c.split("=")[0]).sort()).toEqual(["access-token", "refresh-token", "user", "ws-access-token"]);
    expect(cleared.every((c) => /Max-Age=0/.test(c))).toBe(true);
    expect(jar.cookies.size).toBe(0);

    // The old cookies, replayed, no longer work.
    const replay = await fetch(s.base + "/", {
      method: "POST", headers: { "content-type": "application/json", cookie: kept },
      body: JSON.stringify({ query: REFRESH }),
    });
    expect((await replay.json()).errors[0].message).toBe("Invalid refresh token");
  });
});

describe("cookies on the teams' hosts", () => {
  it.each([
    ["a team's host", "acme.tessarune.test", "tessarune.test"],
    ["a team's host with a port", "Acme.Tessarune.Test:8443", "tessarune.test"],
    ["the loopback address", "127.0.0.1:3000", undefined],
    ["a host that only ends like the domain", "eviltessarune.test", undefined],
    ["a host under another domain", "tessarune.test.evil.example", undefined],
    ["no host", undefined, undefined],
  ])("on %s the cookies' domain is %s", (_name, host, domain) => {
    expect(cookieScope(host, true, "tessarune.test")).toEqual(domain ? { secure: true, domain } : { secure: true });
    expect(cookieScope(host, true, undefined)).toEqual({ secure: true });
  });

  it("signs in and out for every team host when asked on one, and for the asked host alone elsewhere", async () => {
    const standIn = await boot({ webDomain: "tessarune.test" });
    try {
      const post = (host: string, body: unknown, cookie = "") =>
        new Promise<string[]>((resolve, reject) => {
          const url = new URL(standIn.base);
          const req = request({ host: url.hostname, port: url.port, path: "/", method: "POST", headers: { host, "content-type": "application/json", cookie } }, (res) => {
            res.resume();
            resolve(res.headers["set-cookie"] ?? []);
          });
          req.on("error", reject);
          req.end(JSON.stringify(body));
        });
      const login = { query: LOGIN, variables: { email: "demo@tessarune.test", password: PASSWORD } };
      const onTeamHost = await post("acme.tessarune.test", login);
      expect(onTeamHost).toHaveLength(4);
      expect(onTeamHost.every((c) => /; Domain=tessarune\.test;/.test(c))).toBe(true);
      const cleared = await post("labs.tessarune.test", { query: "mutation Logout { logout }" }, onTeamHost.map((c) => c.split(";")[0]).join("; "));
      expect(cleared.every((c) => /; Domain=tessarune\.test;/.test(c) && /Max-Age=0/.test(c))).toBe(true);
      expect((await post(new URL(standIn.base).host, login)).some((c) => /Domain=/i.test(c))).toBe(false);
    } finally {
      await standIn.close();
    }
  });
});
