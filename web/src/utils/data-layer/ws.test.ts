import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { attachRecoveryListeners, connectionParams, createRetryController, retryBaseMs, retryDelayMs } from "./ws";
import { createWsClient } from "./ws-socket";

const EXPECTED_BASES = [1000, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000];

function setCookie(name: string, value: string | null) {
  document.cookie = value === null ? `${name}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/` : `${name}=${value}; path=/`;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  setCookie("user", null);
  setCookie("ws-access-token", null);
});

/** Asserts that retryWait(attempt) ends exactly after `expected` ms under fake timers. */
async function expectWait(controller: ReturnType<typeof createRetryController>, attempt: number, expected: number): Promise<void> {
  let done = false;
  void controller.retryWait(attempt).then(() => (done = true));
  if (expected > 0) {
    await vi.advanceTimersByTimeAsync(expected - 1);
    expect(done, `attempt ${attempt} ended before ${expected} ms`).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
  } else {
    await vi.advanceTimersByTimeAsync(0);
  }
  expect(done, `attempt ${attempt} still waiting at ${expected} ms`).toBe(true);
}

describe("retry waits", () => {
  it("follow 1000, 1000, 2000, 4000, 8000, 16000, then 30000 ms", () => {
    expect(EXPECTED_BASES.map((_, n) => retryBaseMs(n))).toEqual(EXPECTED_BASES);
    expect(retryBaseMs(40)).toBe(30000);
  });

  it.each([
    ["no jitter", 0, 0],
    ["full jitter", 0.999999, 0.2],
  ])("with %s each wait is the base plus that share of it", async (_label, random, share) => {
    const controller = createRetryController(() => random);
    for (let n = 0; n < EXPECTED_BASES.length; n++) {
      await expectWait(controller, n, EXPECTED_BASES[n] + Math.floor(EXPECTED_BASES[n] * share));
    }
  });

  it("jitter never exceeds 20 % of the base", () => {
    for (const n of [0, 3, 7]) {
      for (let r = 0; r < 1; r += 0.01) {
        const delay = retryDelayMs(n, () => r);
        expect(delay).toBeGreaterThanOrEqual(retryBaseMs(n));
        expect(delay).toBeLessThanOrEqual(retryBaseMs(n) * 1.2);
      }
    }
  });

  it("a wake-up event ends a wait in progress at once", async () => {
    const controller = createRetryController(() => 0);
    const off = attachRecoveryListeners(controller);
    let done = false;
    void controller.retryWait(6).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(5000);
    expect(done).toBe(false);
    window.dispatchEvent(new Event("click"));
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
    expect(controller.waiting).toBe(false);
    off();
  });

  it.each(["focus", "online", "click", "keydown"])("%s while connected makes the next attempt start without waiting, once", async (type) => {
    const controller = createRetryController(() => 0);
    const off = attachRecoveryListeners(controller);
    window.dispatchEvent(new Event(type));
    await expectWait(controller, 5, 0);
    await expectWait(controller, 0, 1000);
    off();
  });

  it("the document becoming visible wakes the wait; becoming hidden does not", async () => {
    const controller = createRetryController(() => 0);
    const off = attachRecoveryListeners(controller);
    const state = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    await expectWait(controller, 0, 1000);
    state.mockReturnValue("visible");
    document.dispatchEvent(new Event("visibilitychange"));
    await expectWait(controller, 0, 0);
    state.mockRestore();
    off();
  });

  it("an attempt after a token refusal waits for the refresh before its own wait", async () => {
    const controller = createRetryController(() => 0);
    let finish!: () => void;
    controller.holdFor(new Promise<void>((resolve) => (finish = resolve)));
    let done = false;
    void controller.retryWait(0).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(5000);
    expect(done).toBe(false);
    finish();
    await vi.advanceTimersByTimeAsync(999);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
  });
});

describe("connection parameters", () => {
  it.each([
    ["both cookies", "tok", "%7B%22id%22%3A%22u1%22%7D", { authorization: "Bearer tok", user: "%7B%22id%22%3A%22u1%22%7D" }],
    ["no user cookie", "tok", null, undefined],
    ["no token cookie", null, "%7B%22id%22%3A%22u1%22%7D", undefined],
  ])("%s", (_label, token, user, expected) => {
    setCookie("ws-access-token", token);
    setCookie("user", user);
    expect(connectionParams()).toEqual(expected);
  });
});

// A minimal socket that the protocol client drives; each instance is one attempt.
class FakeSocket {
  static CONNECTING = 0;
  static OPEN = 1;
  static CLOSING = 2;
  static CLOSED = 3;
  static instances: FakeSocket[] = [];
  static behaviour: (socket: FakeSocket, message: { type: string; payload?: unknown }) => void = () => {};
  readyState = 0;
  protocol = "graphql-transport-ws";
  sent: { type: string; payload?: unknown }[] = [];
  onopen: (() => void) | null = null;
  onclose: ((e: { code: number; reason: string; wasClean: boolean }) => void) | null = null;
  onerror: ((e: unknown) => void) | null = null;
  onmessage: ((e: { data: string }) => void) | null = null;
  constructor(public url: string) {
    FakeSocket.instances.push(this);
    setTimeout(() => {
      this.readyState = 1;
      this.onopen?.();
    }, 0);
  }
  send(data: string) {
    const message = JSON.parse(data);
    this.sent.push(message);
    FakeSocket.behaviour(this, message);
  }
  reply(message: object) {
    setTimeout(() => this.onmessage?.({ data: JSON.stringify(message) }), 0);
  }
  closedWith?: number;
  close(code = 1000, reason = "") {
    if (this.readyState === 3) return;
    this.closedWith = code;
    this.readyState = 3;
    setTimeout(() => this.onclose?.({ code, reason, wasClean: true }), 0);
  }
}

describe("WebSocket client", () => {
  beforeEach(() => {
    FakeSocket.instances = [];
  });

  function start(refresh = vi.fn(() => Promise.resolve())) {
    const controller = createRetryController(() => 0);
    const opened = vi.fn();
    const client = createWsClient({ url: "ws://test/graphql", controller, onOpened: opened, refresh, webSocketImpl: FakeSocket });
    const subscribe = () => client.subscribe({ query: "subscription S { subProject { id } }" }, { next() {}, error() {}, complete() {} });
    return { client, controller, opened, refresh, subscribe };
  }

  it("does not retry a closed socket without the token cookie", async () => {
    setCookie("user", "u");
    FakeSocket.behaviour = (socket) => socket.close(1006, "dropped");
    const { subscribe, client } = start();
    subscribe();
    await vi.advanceTimersByTimeAsync(60000);
    expect(FakeSocket.instances).toHaveLength(1);
    expect(FakeSocket.instances[0].sent[0]).toEqual({ type: "connection_init" });
    void client.dispose();
  });

  it("retries with the back-off while the token cookie exists", async () => {
    setCookie("user", "u");
    setCookie("ws-access-token", "tok");
    FakeSocket.behaviour = (socket) => socket.close(1006, "dropped");
    const { subscribe, client } = start();
    subscribe();
    await vi.advanceTimersByTimeAsync(100);
    expect(FakeSocket.instances).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(FakeSocket.instances).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1000);
    expect(FakeSocket.instances).toHaveLength(3);
    await vi.advanceTimersByTimeAsync(1900);
    expect(FakeSocket.instances).toHaveLength(3);
    await vi.advanceTimersByTimeAsync(200);
    expect(FakeSocket.instances).toHaveLength(4);
    void client.dispose();
  });

  it("a refusal for the token refreshes the session, then connects with the new token", async () => {
    setCookie("user", "u");
    setCookie("ws-access-token", "old");
    FakeSocket.behaviour = (socket, message) => {
      if (message.type !== "connection_init") return;
      const auth = (message.payload as { authorization?: string } | undefined)?.authorization;
      if (auth === "Bearer new") socket.reply({ type: "connection_ack" });
      else socket.close(4403, "Forbidden");
    };
    const refresh = vi.fn(async (_sentWith?: string | null) => {
      setCookie("ws-access-token", "new");
    });
    const { subscribe, client, opened } = start(refresh);
    subscribe();
    await vi.advanceTimersByTimeAsync(3000);
    // With the token the refused connection presented, so a renewal made meanwhile is not repeated.
    expect(refresh.mock.calls).toEqual([["old"]]);
    expect(FakeSocket.instances).toHaveLength(2);
    expect(FakeSocket.instances[1].sent[0]).toMatchObject({ payload: { authorization: "Bearer new" } });
    expect(FakeSocket.instances[1].sent.some((m) => m.type === "subscribe")).toBe(true);
    expect(opened).toHaveBeenCalledTimes(2);
    void client.dispose();
  });

  /** A server that acknowledges the connection and answers pings. */
  const acknowledging = (socket: FakeSocket, message: { type: string }) => {
    if (message.type === "connection_init") socket.reply({ type: "connection_ack" });
    if (message.type === "ping") socket.reply({ type: "pong" });
  };

  it("opens no socket before the first subscription, and pings every 10000 ms once connected", async () => {
    setCookie("user", "u");
    setCookie("ws-access-token", "tok");
    FakeSocket.behaviour = acknowledging;
    const { subscribe, client } = start();
    await vi.advanceTimersByTimeAsync(60000);
    expect(FakeSocket.instances).toHaveLength(0);
    subscribe();
    await vi.advanceTimersByTimeAsync(10);
    const socket = FakeSocket.instances[0];
    const pings = () => socket.sent.filter((m) => m.type === "ping").length;
    expect(socket.sent.map((m) => m.type)).toEqual(["connection_init", "subscribe"]);
    await vi.advanceTimersByTimeAsync(9980);
    expect(pings()).toBe(0);
    await vi.advanceTimersByTimeAsync(20);
    expect(pings()).toBe(1);
    await vi.advanceTimersByTimeAsync(10000);
    expect(pings()).toBe(2);
    expect(FakeSocket.instances).toHaveLength(1);
    void client.dispose();
  });

  it("closes the socket as soon as the last subscription ends, and opens a new one for the next", async () => {
    setCookie("user", "u");
    setCookie("ws-access-token", "tok");
    FakeSocket.behaviour = acknowledging;
    const { subscribe, client } = start();
    const first = subscribe();
    const second = subscribe();
    await vi.advanceTimersByTimeAsync(10);
    const socket = FakeSocket.instances[0];
    first();
    await vi.advanceTimersByTimeAsync(0);
    expect(socket.closedWith).toBeUndefined();
    second();
    await vi.advanceTimersByTimeAsync(0);
    expect(socket.closedWith).toBe(1000);
    expect(socket.sent.filter((m) => m.type === "complete")).toHaveLength(2);
    // A normal close with nothing left to carry is not retried.
    await vi.advanceTimersByTimeAsync(60000);
    expect(FakeSocket.instances).toHaveLength(1);
    subscribe();
    await vi.advanceTimersByTimeAsync(10);
    expect(FakeSocket.instances).toHaveLength(2);
    void client.dispose();
  });
});
