// Helpers for the stand-in's own unit tests.
import { execFileSync } from "node:child_process";
import { afterAll, beforeAll, beforeEach } from "vitest";
import type { PubSub } from "./pubsub.ts";
import { startStandIn, type StandIn } from "./server.ts";

export const PASSWORD = "pw-for-tests";

export async function boot(extra: Partial<Parameters<typeof startStandIn>[0]> = {}): Promise<StandIn & { base: string; storeBase: string }> {
  const s = await startStandIn({ httpPort: 0, test: true, quiet: true, demoPassword: PASSWORD, ...extra });
  return Object.assign(s, { base: s.urls.http!, storeBase: s.urls.storeHttp! });
}

/** One stand-in for the calling file's tests, reset before each; its fields are there once they start. */
export function useStandIn(extra: Parameters<typeof boot>[0] = {}): Awaited<ReturnType<typeof boot>> {
  const s = {} as Awaited<ReturnType<typeof boot>>;
  beforeAll(async () => {
    Object.assign(s, await boot(extra));
  });
  afterAll(() => s.close());
  beforeEach(() => s.reset());
  return s;
}

/** A minimal cookie jar: enough to carry the session cookies between requests. */
export class Jar {
  cookies = new Map<string, { value: string; httpOnly: boolean; raw: string }>();

  take(res: Response) {
    for (const line of res.headers.getSetCookie()) {
      const [pair, ...attrs] = line.split(";").map((s) => s.trim());
      const i = pair.indexOf("=");
      const name = pair.slice(0, i);
      const value = pair.slice(i + 1);
      if (attrs.some((a) => a.toLowerCase() === "max-age=0")) this.cookies.delete(name);
      else this.cookies.set(name, { value, httpOnly: attrs.some((a) => a.toLowerCase() === "httponly"), raw: line });
    }
  }

  header(): string {
    return [...this.cookies].map(([k, v]) => `${k}=${v.value}`).join("; ");
  }

  get(name: string): string | undefined {
    return this.cookies.get(name)?.value;
  }
}

export async function gql(base: string, jar: Jar | null, query: string, variables?: Record<string, unknown>) {
  const res = await fetch(base + "/", {
    method: "POST",
    headers: { "content-type": "application/json", ...(jar?.header() ? { cookie: jar.header() } : {}) },
    body: JSON.stringify({ query, variables }),
  });
  jar?.take(res);
  const text = await res.text();
  let body: any;
  try {
    body = JSON.parse(text);
  } catch {
    body = text;
  }
  return { status: res.status, body, res };
}

export const LOGIN = "mutation Login($email: String!, $password: String) { login(email: $email, password: $password) { token user { id team { url } } } }";

export async function signedIn(base: string, email = "demo@tessarune.test"): Promise<Jar> {
  const jar = new Jar();
  const r = await gql(base, jar, LOGIN, { email, password: PASSWORD });
  if (!r.body?.data?.login) throw new Error("sign-in failed: " + JSON.stringify(r.body));
  return jar;
}

export async function control(base: string, route: string, body?: unknown, method = body === undefined ? "GET" : "POST") {
  const res = await fetch(`${base}/__test/${route}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return res.json();
}

/** Collects what the subscription `field` pushes to `userId` until the returned function is called. */
export function pushesOf(pubsub: PubSub, field: string, userId: string) {
  const it = pubsub.iterate(field, userId);
  const got: any[] = [];
  const pump = (async () => {
    for (;;) {
      const r = await it.next();
      if (r.done) return;
      got.push(r.value[field]);
    }
  })();
  return async () => {
    await new Promise((r) => setTimeout(r, 20));
    await it.return!();
    await pump;
    return got;
  };
}

/** 16 kHz 16-bit mono PCM of an espeak-ng voice saying the sentence, with half a second of silence before and after. */
export function speak(sentence: string): Uint8Array {
  const wav = execFileSync("espeak-ng", ["-v", "en-us+klatt", "-s", "175", "--stdout", sentence]);
  const rate = wav.readUInt32LE(24);
  let at = 12;
  while (wav.toString("latin1", at, at + 4) !== "data") at += 8 + wav.readUInt32LE(at + 4);
  const input = new Int16Array(wav.buffer.slice(wav.byteOffset + at + 8, wav.byteOffset + wav.length));
  // Windowed-sinc resampling, low-passed below the new Nyquist frequency so the voice's highs do not fold back.
  const ratio = 16000 / rate;
  const cut = 0.9 * Math.min(1, ratio);
  const half = 24;
  const pad = 8000;
  const out = new Int16Array(Math.floor(input.length * ratio) + 2 * pad);
  for (let i = 0; i < out.length - 2 * pad; i++) {
    const t = i / ratio;
    const j = Math.floor(t);
    let sum = 0;
    for (let k = Math.max(0, j - half + 1); k <= Math.min(input.length - 1, j + half); k++) {
      const x = t - k;
      const window = 0.5 + 0.5 * Math.cos((Math.PI * x) / half);
      sum += input[k] * (x === 0 ? cut : Math.sin(Math.PI * cut * x) / (Math.PI * x)) * window;
    }
    out[pad + i] = Math.max(-32768, Math.min(32767, Math.round(sum)));
  }
  return new Uint8Array(out.buffer);
}
