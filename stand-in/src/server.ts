import http from "node:http";
import https from "node:https";
import type { AddressInfo } from "node:net";
import type { Duplex } from "node:stream";
import { readFileSync } from "node:fs";
import { graphql, GraphQLError, parse, getOperationAST, type GraphQLSchema, type OperationDefinitionNode } from "graphql";
import { WebSocketServer, type WebSocket } from "ws";
import { useServer } from "graphql-ws/use/ws";
import { createAccess, type Ctx } from "./access.ts";
import { answerDeps, buildApi } from "./api.ts";
import { createCollab } from "./collab.ts";
import { handleBrain } from "./brain.ts";
import { createMeetings } from "./meetings.ts";
import { createTranscribe } from "./transcribe.ts";
import { cookieScope, type CookieScope, COOKIES, parseCookies, Sessions, userCookieValue, sessionCookies, type TokenCheck } from "./auth.ts";
import { Control, sleep, type FailRule, type LogEntry } from "./control.ts";
import { decodeOAuthState, oauthReturnUrl } from "./oauth.ts";
import { calendarConnection } from "./calendars.ts";
import type { ConnectRequest } from "./connect.ts";
import { githubConnection } from "./github.ts";
import { PubSub } from "./pubsub.ts";
import { sendJson } from "./reply.ts";
import { DEMO_EMAIL, SEED, seedDemo } from "./seed.ts";
import { serveStatic } from "./static.ts";
import { Store, type Rec } from "./store.ts";
import { FileStore, STORE_PREFIX } from "./file-store.ts";
import { PICTURES_PREFIX, servePicture } from "./pictures.ts";
import { routeRefs } from "./files.ts";
import { CDN_PREFIX, mayReadRoute } from "./route-access.ts";
import { LIMIT_ERRORS, MAX_BODY_BYTES, MAX_SIGNED_OUT_BODY_BYTES, overLength, overLimits } from "./limits.ts";
import { testRoutes } from "./test-routes.ts";
import { ACCEPT_PATH, invitationMail, takeInvitation } from "./teams.ts";
import { CLOSE_CODES } from "../../web/src/utils/close-codes.ts";

export type StandInOptions = {
  /** Plain HTTP port (0 = any free port); omitted = no HTTP listener. */
  httpPort?: number;
  /** HTTPS port; omitted = no HTTPS listener. */
  httpsPort?: number;
  certFile?: string;
  keyFile?: string;
  /** Loopback address to listen on. */
  host?: string;
  /** Built web client to serve; omitted = API only. */
  webDist?: string;
  /** Test mode: the test-control routes under /__test/ exist. */
  test?: boolean;
  demoPassword: string;
  /** Seed the demo team at start. */
  seed?: boolean;
  accessTtlMs?: number;
  /** Key of the referral tokens; never sent to clients. Omitted = a random one per process. */
  affiliateSecret?: string;
  quiet?: boolean;
  /** The product's web domain: answers to a team's host under it set the session for all team hosts. */
  webDomain?: string;
  /**
   * Ports of the file store, the storage host's stand-in: one per scheme the API listens on (0 = any free port,
   * the default). Stored bytes are served only there, never on the web client's origin.
   */
  storeHttpPort?: number;
  storeHttpsPort?: number;
  /**
   * The file store's host name, for both schemes. Default: the other loopback name than the client's (`127.0.0.1`
   * beside `localhost`, `localhost` beside `127.0.0.1`), so the client's cookies never reach the store.
   */
  storeHost?: string;
  /** What each team may keep in the file store, in bytes (default 1 GiB). */
  teamQuota?: number;
  /** The speech recogniser's program; default Debian's pocketsphinx. */
  recogniser?: string;
};

export type StandIn = Awaited<ReturnType<typeof startStandIn>>;

const WS_PATH = "/graphql";

/** The loopback name beside `name`: `127.0.0.1` for `localhost`, else `localhost`. */
const besideLoopback = (name: string) => (name === "localhost" ? "127.0.0.1" : "localhost");

class TooLarge extends Error {}

/** The body, up to `max`: a larger one is refused from its length header, or as soon as it passes the limit. */
function readBody(req: http.IncomingMessage, max: number): Promise<string> {
  return new Promise((resolve, reject) => {
    if (Number(req.headers["content-length"] ?? 0) > max) return reject(new TooLarge());
    let size = 0;
    const chunks: Buffer[] = [];
    req.on("data", (c: Buffer) => {
      size += c.length;
      if (size > max) reject(new TooLarge());
      else chunks.push(c);
    });
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

/** The request's address, or null when it cannot be read (bad percent-encoding included). */
function requestUrl(req: http.IncomingMessage): URL | null {
  try {
    const url = new URL(req.url ?? "/", "http://stand-in");
    decodeURIComponent(url.pathname);
    return url;
  } catch {
    return null;
  }
}

type GraphqlBody = { query: string; variables?: Record<string, unknown> | null; operationName?: string | null };

/** A GraphQL request body: an object with a string query, variables an object and the operation's name a string when given. */
function graphqlBody(v: unknown): GraphqlBody | null {
  if (!v || typeof v !== "object" || Array.isArray(v)) return null;
  const b = v as Record<string, unknown>;
  if (typeof b.query !== "string") return null;
  if (b.variables != null && (typeof b.variables !== "object" || Array.isArray(b.variables))) return null;
  if (b.operationName != null && typeof b.operationName !== "string") return null;
  return b as GraphqlBody;
}

/** Names of the root fields an operation selects (aliases ignored). */
function rootFields(op: OperationDefinitionNode | null | undefined): string[] {
  return (op?.selectionSet.selections ?? []).flatMap((s) => (s.kind === "Field" ? [s.name.value] : []));
}

export async function startStandIn(opts: StandInOptions) {
  const store = new Store();
  const sessions = new Sessions(opts.accessTtlMs);
  const pubsub = new PubSub();
  const control = new Control();
  const files = new FileStore(control, opts.teamQuota);
  const meetings = createMeetings({ store, pubsub, control, recogniser: opts.recogniser });
  const transcribe = createTranscribe({ recogniser: opts.recogniser });
  const answers = answerDeps(store);
  const schema: GraphQLSchema = buildApi({ store, sessions, pubsub, files, meetings, brain: control.brain, affiliateSecret: opts.affiliateSecret });
  const sockets = new Set<WebSocket>();
  const collab = createCollab({ store, sessions, control });
  const calendars = calendarConnection(store);
  // A new installation reaches the team's members as the API's own changes do.
  const github = githubConnection(store, (r) => pubsub.publish("subGithubInstallation", r, store.get("Team", r.team)?.users ?? []));
  const log = (...a: unknown[]) => !opts.quiet && console.log("[stand-in]", ...a);
  /** The session token each open subscription socket was opened with. */
  const socketTokens = new Map<WebSocket, string>();
  let recheckQueued = false;
  /**
   * Open sockets outlive no access: after every change (and whenever sessions end) each is checked again. A
   * subscription socket whose session ended closes with 4401; a collaboration connection closes with its refusal.
   */
  const recheckSockets = () => {
    if (recheckQueued) return;
    recheckQueued = true;
    queueMicrotask(() => {
      recheckQueued = false;
      collab.recheck();
      for (const [ws, token] of socketTokens) {
        const live = sessions.live(token);
        const u = live.ok ? store.get("User", live.userId) : undefined;
        if (u && !u.deletedAt) continue;
        socketTokens.delete(ws);
        ws.close(CLOSE_CODES.unauthorized, "Session ended");
      }
    });
  };
  sessions.onEnd(recheckSockets);

  const reset = (seed = true) => {
    // Sockets of the previous scenario hold sessions that no longer exist.
    for (const ws of sockets) ws.terminate();
    sockets.clear();
    collab.reset();
    meetings.reset();
    transcribe.reset();
    for (const t of store.types()) store.table(t).clear();
    store.passwords.clear();
    store.views.clear();
    store.mailbox.length = 0;
    sessions.clear();
    control.reset();
    files.reset();
    if (seed) seedDemo(store, opts.demoPassword, files);
  };
  reset(opts.seed !== false);

  const authOf = (cookies: Record<string, string>): TokenCheck => sessions.check(cookies[COOKIES.access]);
  const access = createAccess(store);
  const urls: { http?: string; https?: string; storeHttp?: string; storeHttps?: string } = {};
  /** The file store's origin for a request of that scheme: the configured one, never one a request's headers name. */
  const storeOrigin = (secure: boolean): string => (secure ? urls.storeHttps ?? urls.storeHttp : urls.storeHttp ?? urls.storeHttps)!;

  // --- GraphQL over HTTP ---------------------------------------------------------------------------------------
  async function handleGraphql(req: http.IncomingMessage, res: http.ServerResponse, scope: CookieScope) {
    // Who asks is known from the headers: a request without a session (an access token that merely expired still
    // names one, and gets its "jwt expired" to refresh by) may only be small.
    const cookies = parseCookies(req.headers.cookie);
    const auth = authOf(cookies);
    const session = auth.ok || auth.reason === "expired";
    let raw: unknown;
    try {
      raw = JSON.parse(await readBody(req, session ? MAX_BODY_BYTES : MAX_SIGNED_OUT_BODY_BYTES));
    } catch (e) {
      // Past the limit the rest of the body is not read: the connection closes after the answer.
      const message = session ? LIMIT_ERRORS.bodySize : LIMIT_ERRORS.signedOutBodySize;
      if (e instanceof TooLarge) return sendJson(res.setHeader("connection", "close"), 413, { errors: [{ message }] });
      return sendJson(res, 400, { errors: [{ message: LIMIT_ERRORS.notJson }] });
    }
    const body = graphqlBody(raw);
    if (!body) return sendJson(res, 400, { errors: [{ message: LIMIT_ERRORS.shape }] });
    const long = overLength(body.query);
    if (long) return sendJson(res, 400, { errors: [{ message: long.message }] });
    let op: OperationDefinitionNode | null | undefined;
    let over: GraphQLError | null = null;
    try {
      const doc = parse(body.query);
      over = overLimits(doc);
      op = getOperationAST(doc, body.operationName);
    } catch {
      op = null;
    }
    if (over) return sendJson(res, 400, { errors: [{ message: over.message }] });
    const name = body.operationName ?? op?.name?.value;
    const fields = rootFields(op);
    const entry = control.record({
      kind: "graphql", transport: "http", operation: name, operationType: op?.operation, fields,
      variables: body.variables ?? {}, user: auth.ok ? auth.userId : null,
    });

    const delay = control.takeDelay(name, fields);
    if (delay) await sleep(delay);
    const hold = control.takeHold(name, fields);
    if (hold) await hold;
    const rule = control.takeFail(name, fields);
    if (rule) {
      entry.failed = rule.message ?? `status ${rule.status}`;
      if (rule.status) {
        entry.status = rule.status;
        return sendJson(res, rule.status, { errors: [{ message: rule.message ?? http.STATUS_CODES[rule.status] ?? "Error" }] });
      }
      entry.status = 200;
      return sendJson(res, 200, { data: null, errors: [{ message: rule.message, path: fields.slice(0, 1) }] });
    }

    const ctx: Ctx = {
      auth, transport: "http", cookieScope: scope, cookies, origin: `${scope.secure ? "https" : "http"}://${req.headers.host ?? ""}`,
      storeOrigin: storeOrigin(scope.secure), setCookies: [],
    };
    const result = await graphql({
      schema, source: body.query, variableValues: body.variables, operationName: body.operationName, contextValue: ctx,
    });
    if (result.errors?.length) {
      entry.errors = result.errors.map((e) => e.message);
      // A document the contract does not carry is a client fault worth seeing at once.
      if (!result.data) log(`rejected ${name ?? "operation"}:`, entry.errors.join(" | "));
    }
    entry.status = 200;
    sendJson(res, 200, result, ctx.setCookies);
    if (op?.operation === "mutation") recheckSockets();
  }

  // --- requests ----------------------------------------------------------------------------------------------
  const control$ = opts.test
    ? testRoutes({
        store, sessions, pubsub, control, sockets, collab, reset,
        storeControl: (req, res, url, body) => files.controlRoute(req, res, url, body, (r) => routeRefs(store, r)),
        meetingControl: meetings.controlRoute,
        transcribeControl: transcribe.controlRoute,
        seedInfo: () => ({ ...SEED, demoEmail: DEMO_EMAIL, demoPassword: opts.demoPassword }),
        signInCookies: (user: Rec, scope: CookieScope) => sessionCookies(user, sessions.issue(user.id), scope),
      })
    : null;

  function handler(secure: boolean) {
    return async (req: http.IncomingMessage, res: http.ServerResponse) => {
      try {
        const url = requestUrl(req);
        if (!url) return sendJson(res, 400, { errors: [{ message: LIMIT_ERRORS.badAddress }] });
        const scope = cookieScope(req.headers.host, secure, opts.webDomain);
        if (url.pathname === "/" && req.method === "POST") return await handleGraphql(req, res, scope);
        if (url.pathname.startsWith("/__test/")) {
          // Test control changes records as another client would: the sockets are checked after it too.
          if (control$) return await control$(req, res, url, scope).finally(recheckSockets);
          res.writeHead(404).end();
          return;
        }
        if (url.pathname.startsWith(PICTURES_PREFIX) && req.method === "GET") return servePicture(res, url);
        if (url.pathname.startsWith(CDN_PREFIX) && (req.method === "GET" || req.method === "HEAD")) return serveCdn(req, res, url, secure);
        if (url.pathname.startsWith("/api/")) {
          const entry = control.record({ kind: "rest", method: req.method, path: url.pathname });
          return await handleRest(req, res, url, scope, entry);
        }
        if (req.method === "GET" || req.method === "HEAD") {
          if (opts.webDist) {
            const status = await serveStatic(opts.webDist, url.pathname, req, res);
            control.record({ kind: "file", path: url.pathname, status });
            return;
          }
        }
        res.writeHead(404).end();
      } catch (e) {
        // One request's fault ends that request (and its connection), never the server.
        log("request failed:", e);
        if (!res.headersSent) sendJson(res.setHeader("connection", "close"), 500, { errors: [{ message: "Internal error" }] });
        else res.destroy();
      }
    };
  }

  /**
   * The API's file host: a stored route's address that works wherever the page is. Whoever may read the route (by the
   * session cookie, or anyone for a shared doc's media) is sent on to a freshly signed store address; anyone else
   * learns nothing, not even whether the route holds bytes.
   */
  function serveCdn(req: http.IncomingMessage, res: http.ServerResponse, url: URL, secure: boolean) {
    const route = decodeURIComponent(url.pathname.slice(CDN_PREFIX.length));
    const auth = authOf(parseCookies(req.headers.cookie));
    const user = auth.ok ? store.get("User", auth.userId) : undefined;
    const reader = user && !user.deletedAt ? user : null;
    const entry = control.record({ kind: "cdn", method: req.method, path: route, user: reader?.id ?? null });
    const headers = { "cache-control": "no-store", "x-content-type-options": "nosniff" };
    if (!mayReadRoute(store, access, reader, route)) {
      entry.status = 404;
      res.writeHead(404, { ...headers, "content-type": "text/plain" }).end(req.method === "HEAD" ? undefined : "no such object");
      return;
    }
    entry.status = 302;
    const location = files.sign(storeOrigin(secure), route, "get", reader?.id ?? "public");
    res.writeHead(302, { ...headers, location }).end();
  }

  /** A call's leave notice, captions and transcription, the assistant's answer stream, and sign-in redirects (the provider step is skipped and the demo user is signed in). */
  async function handleRest(req: http.IncomingMessage, res: http.ServerResponse, url: URL, scope: CookieScope, entry: LogEntry) {
    const { secure } = scope;
    if (url.pathname === "/api/chime/leave") {
      return meetings.leaveNotice(req, res, url, authOf(parseCookies(req.headers.cookie)), entry);
    }
    if (url.pathname === "/api/chime/caption") return meetings.caption(req, res, authOf(parseCookies(req.headers.cookie)), entry);
    if (url.pathname === "/api/chime/transcription") {
      return meetings.transcription(req, res, authOf(parseCookies(req.headers.cookie)), entry);
    }
    if (url.pathname === "/api/brain") {
      return handleBrain(req, res, { store, answers, auth: authOf(parseCookies(req.headers.cookie)), brain: control.brain, entry });
    }
    const origin = `${secure ? "https" : "http"}://${req.headers.host ?? ""}`;
    if (url.pathname === "/api/transcribe/token") {
      return transcribe.token(req, res, authOf(parseCookies(req.headers.cookie)), entry, origin);
    }
    if (url.pathname === ACCEPT_PATH && req.method === "GET") {
      // An invitation mail's link: the token takes the invitation, then the browser goes on to the app.
      const pushed = (type: string, id: string, fields: Record<string, unknown>, extra: string[] = []) => {
        const r = store.put(type, { ...fields, id, updatedAt: new Date().toISOString() });
        pubsub.publish(type === "Team" ? "subTeam" : "subProject", r, [...new Set([...(r.users ?? []), ...extra])]);
        return r;
      };
      const user = takeInvitation({ store, change: pushed }, invitationMail(store, url.searchParams.get("token")));
      entry.status = user ? 302 : 410;
      if (!user) return sendJson(res, 410, { error: "This invitation is no longer valid" });
      res.writeHead(302, { location: "/" }).end();
      return;
    }
    const cookies = parseCookies(req.headers.cookie);
    const connect = (): ConnectRequest => ({ req, res, url, secure, origin, auth: authOf(cookies), cookies });
    if (calendars.handles(url.pathname) && req.method === "GET") return calendars.handle(connect());
    if (github.handles(url.pathname) && req.method === "GET") return github.handle(connect());
    const m = url.pathname.match(/^\/api\/oauth\/(google|apple)\/start$/);
    if (!m || req.method !== "GET") return sendJson(res, 404, { error: "Not found" });
    const state = decodeOAuthState(url.searchParams.get("state"));
    if (!state) return sendJson(res, 400, { error: "Bad state" });
    // Connecting a calendar keeps the signed-in user; only sign-in redirects sign someone in.
    if (m[1] === "google" && state.authType === "calendar") return calendars.start(connect(), state);
    const user = store.userByEmail(DEMO_EMAIL);
    if (!user) return sendJson(res, 404, { error: "No demo user" });
    const tokens = sessions.issue(user.id);
    const target = oauthReturnUrl(state, origin, { token: tokens.access, email: user.email });
    res.writeHead(302, { location: target, "set-cookie": sessionCookies(user, tokens, scope) });
    res.end();
  }

  // --- GraphQL over WebSocket ---------------------------------------------------------------------------------
  const wss = new WebSocketServer({ noServer: true, maxPayload: MAX_BODY_BYTES, handleProtocols: (protocols) => (protocols.has("graphql-transport-ws") ? "graphql-transport-ws" : false) });
  wss.on("connection", (ws) => {
    sockets.add(ws);
    ws.on("close", (code) => {
      sockets.delete(ws);
      control.record({ kind: "ws-close", code });
    });
  });
  type Extra = { auth?: TokenCheck };
  useServer<Record<string, unknown> | undefined, Extra>(
    {
      schema,
      onConnect: (ctx) => {
        const params = ctx.connectionParams ?? {};
        const bearer = typeof params.authorization === "string" ? params.authorization : undefined;
        if (!bearer) {
          // No parameters: a meeting-room guest.
          ctx.extra.auth = { ok: false, reason: "missing" };
          control.record({ kind: "ws-connect", user: null });
          return true;
        }
        const check = sessions.check(bearer.startsWith("Bearer ") ? bearer.slice(7) : undefined);
        let claimed: string | undefined;
        try {
          claimed = JSON.parse(decodeURIComponent(String(params.user ?? ""))).id;
        } catch {
          claimed = undefined;
        }
        if (!check.ok || claimed !== check.userId) {
          control.record({ kind: "ws-rejected", user: claimed ?? null, failed: check.ok ? "user mismatch" : check.reason, code: 4403 });
          return false; // closes with 4403 Forbidden
        }
        ctx.extra.auth = check;
        socketTokens.set(ctx.extra.socket, bearer.slice(7));
        ctx.extra.socket.once("close", () => socketTokens.delete(ctx.extra.socket));
        control.record({ kind: "ws-connect", user: check.userId });
        return true;
      },
      // A mutation sent over the socket changes access as one over HTTP does.
      onComplete: () => recheckSockets(),
      context: (ctx): Ctx => ({
        auth: ctx.extra.auth ?? { ok: false, reason: "missing" }, transport: "ws", cookieScope: { secure: false }, cookies: {}, origin: "",
        storeOrigin: storeOrigin("encrypted" in ctx.extra.request.socket), setCookies: [],
      }),
      onSubscribe: (ctx, _id, payload) => {
        let op: OperationDefinitionNode | null | undefined = null;
        let over: GraphQLError | null = overLength(payload.query);
        if (over) return [over];
        try {
          const doc = parse(payload.query);
          over = overLimits(doc);
          op = getOperationAST(doc, payload.operationName);
        } catch {
          /* validation reports it */
        }
        if (over) return [over];
        const name = payload.operationName ?? op?.name?.value ?? undefined;
        const fields = rootFields(op);
        const auth = ctx.extra.auth;
        const entry = control.record({
          kind: "ws-subscribe", transport: "ws", operation: name, operationType: op?.operation, fields,
          variables: payload.variables ?? {}, user: auth?.ok ? auth.userId : null,
        });
        const rule: FailRule | undefined = control.takeFail(name, fields);
        if (rule) {
          entry.failed = rule.message ?? `status ${rule.status}`;
          return [new GraphQLError(rule.message ?? "Error", { path: fields.slice(0, 1) })];
        }
      },
    },
    wss,
    10_000,
  );

  /** A socket's upgrade: any fault answers that request and closes its connection, never the server. */
  function upgrade(req: http.IncomingMessage, socket: Duplex, head: Buffer) {
    socket.on("error", () => socket.destroy());
    try {
      upgradeTo(req, socket, head);
    } catch (e) {
      log("upgrade failed:", e);
      refuseUpgrade(socket, 500, "Internal Server Error");
    }
  }

  function refuseUpgrade(socket: Duplex, status: number, text: string) {
    if (socket.writable) socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    else socket.destroy();
  }

  function upgradeTo(req: http.IncomingMessage, socket: Duplex, head: Buffer) {
    const url = requestUrl(req);
    if (!url) return refuseUpgrade(socket, 400, "Bad Request");
    if (collab.handles(url.pathname)) return collab.upgrade(req, socket, head);
    if (meetings.handles(url.pathname)) return meetings.upgrade(req, socket, head);
    if (transcribe.handles(url.pathname)) return transcribe.upgrade(req, socket, head);
    if (url.pathname !== WS_PATH) {
      socket.destroy();
      return;
    }
    control.record({ kind: "ws-upgrade", path: url.pathname });
    if (control.refuseSockets) {
      control.record({ kind: "ws-refused", path: url.pathname });
      socket.end("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => wss.emit("connection", ws, req));
  }

  // --- listeners ---------------------------------------------------------------------------------------------
  const host = opts.host ?? "127.0.0.1";
  const servers: http.Server[] = [];
  const listen = (srv: http.Server, port: number) =>
    new Promise<number>((resolve, reject) => {
      srv.once("error", reject);
      srv.listen(port, host, () => resolve((srv.address() as AddressInfo).port));
    });
  // The store answers on ports of its own, under a host name of its own: a page stored there never shares the web
  // client's origin, and the client's cookies (which ignore ports) never reach it.
  const bracket = (name: string) => (name.includes(":") ? `[${name}]` : name);
  const appHosts = { http: host, https: "localhost" };
  const storeHandler = async (req: http.IncomingMessage, res: http.ServerResponse) => {
    try {
      const url = requestUrl(req);
      if (!url) return sendJson(res, 400, { errors: [{ message: LIMIT_ERRORS.badAddress }] });
      if (url.pathname.startsWith(STORE_PREFIX)) return await files.handle(req, res, url);
      res.writeHead(404, { "x-content-type-options": "nosniff" }).end();
    } catch (e) {
      log("store request failed:", e);
      if (!res.headersSent) sendJson(res.setHeader("connection", "close"), 500, { errors: [{ message: "Internal error" }] });
      else res.end();
    }
  };
  // Clients reuse idle connections for a few seconds; a server that closes them on the same schedule races a
  // reused connection on a busy machine (the client's request meets a reset). The server holds them much longer.
  function keepConnections<S extends http.Server>(srv: S): S {
    srv.keepAliveTimeout = 65_000;
    srv.headersTimeout = 66_000;
    return srv;
  }
  if (opts.httpPort !== undefined) {
    const srv = http.createServer(storeHandler);
    servers.push(keepConnections(srv));
    urls.storeHttp = `http://${bracket(opts.storeHost ?? besideLoopback(appHosts.http))}:${await listen(srv, opts.storeHttpPort ?? 0)}`;
  }
  if (opts.httpsPort !== undefined) {
    const srv = https.createServer({ cert: readFileSync(opts.certFile!), key: readFileSync(opts.keyFile!) }, storeHandler);
    servers.push(keepConnections(srv));
    urls.storeHttps = `https://${bracket(opts.storeHost ?? besideLoopback(appHosts.https))}:${await listen(srv, opts.storeHttpsPort ?? 0)}`;
  }
  if (opts.httpPort !== undefined) {
    const srv = http.createServer(handler(false));
    srv.on("upgrade", upgrade);
    servers.push(keepConnections(srv));
    urls.http = `http://${bracket(appHosts.http)}:${await listen(srv, opts.httpPort)}`;
  }
  if (opts.httpsPort !== undefined) {
    const srv = https.createServer({ cert: readFileSync(opts.certFile!), key: readFileSync(opts.keyFile!) }, handler(true));
    srv.on("upgrade", upgrade);
    servers.push(keepConnections(srv));
    urls.https = `https://${appHosts.https}:${await listen(srv, opts.httpsPort)}`;
  }

  return {
    urls,
    store,
    files,
    sessions,
    control,
    pubsub,
    schema,
    reset,
    collab,
    userCookie: userCookieValue,
    async close() {
      for (const ws of sockets) ws.terminate();
      collab.close();
      meetings.close();
      transcribe.close();
      files.close();
      await new Promise<void>((r) => wss.close(() => r()));
      await Promise.all(
        servers.map((s) => new Promise<void>((r) => {
          s.closeAllConnections();
          s.close(() => r());
        })),
      );
    },
  };
}
