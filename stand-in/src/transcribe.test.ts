import { describe, expect, it } from "vitest";
import WebSocket from "ws";
import { fromUtf8, toUtf8 } from "@smithy/util-utf8";
import { audioOf, codec, TRANSCRIBE_PATH, transcriptEvent } from "./transcribe.ts";
import { boot, control, signedIn, speak, useStandIn } from "./testing.ts";

const s = useStandIn();

const str = (value: string) => ({ type: "string" as const, value });
const audioEvent = (bytes: Uint8Array) =>
  codec.encode({
    headers: { ":message-type": str("event"), ":event-type": str("AudioEvent"), ":content-type": str("application/octet-stream") },
    body: bytes,
  });

describe("event-stream framing", () => {
  it("frames a transcript event the way the service does", () => {
    const msg = codec.decode(transcriptEvent("hello there", true, "r0"));
    expect(msg.headers[":message-type"].value).toBe("event");
    expect(msg.headers[":event-type"].value).toBe("TranscriptEvent");
    const result = JSON.parse(toUtf8(msg.body)).Transcript.Results[0];
    expect(result).toMatchObject({ IsPartial: true, Alternatives: [{ Transcript: "hello there" }] });
  });

  it.each([
    ["a plain audio event", audioEvent(new Uint8Array([1, 2, 3, 4])), [1, 2, 3, 4]],
    [
      "a signed envelope around one",
      codec.encode({ headers: { ":chunk-signature": { type: "binary", value: new Uint8Array(32) } }, body: audioEvent(new Uint8Array([9, 8])) }),
      [9, 8],
    ],
    ["an empty signed envelope (end of stream)", codec.encode({ headers: { ":chunk-signature": { type: "binary", value: new Uint8Array(32) } }, body: new Uint8Array(0) }), []],
    ["another event type", codec.encode({ headers: { ":message-type": str("event"), ":event-type": str("ConfigurationEvent") }, body: fromUtf8("{}") }), null],
  ])("reads the audio of %s", (_, frame, audio) => {
    const got = audioOf(frame);
    expect(got === null ? null : [...got]).toEqual(audio);
  });

  it("rejects a frame whose checksum is wrong", () => {
    const frame = audioEvent(new Uint8Array([1, 2]));
    frame[frame.length - 1] ^= 0xff;
    expect(() => audioOf(frame)).toThrow();
  });
});

/** Opens a stream the way the signed client URL names it. */
function open(query: Record<string, string>) {
  const ws = new WebSocket(`${s.base.replace("http", "ws")}${TRANSCRIBE_PATH}?${new URLSearchParams(query)}`);
  ws.binaryType = "arraybuffer";
  return ws;
}

const signedQuery = (accessKeyId: string) => ({
  "X-Amz-Credential": `${accessKeyId}/20261217/us-east-1/transcribe/aws4_request`,
  "X-Amz-Signature": "ab".repeat(32),
  "X-Amz-Security-Token": "token",
  "language-code": "en-US",
});

describe("transcription stand-in", () => {
  it("issues credentials only to a signed-in session", async () => {
    expect((await fetch(`${s.base}/api/transcribe/token`)).status).toBe(401);
    const jar = await signedIn(s.base);
    const res = await fetch(`${s.base}/api/transcribe/token`, { headers: { cookie: jar.header() } });
    expect(res.status).toBe(200);
    expect(await res.json()).toMatchObject({ accessKeyId: expect.any(String), secretAccessKey: expect.any(String), sessionToken: expect.any(String), region: "us-east-1", endpoint: s.base });
  });

  it("refuses a stream not signed with issued credentials", async () => {
    const ws = open(signedQuery("ASIANOTISSUED"));
    const status = await new Promise<number>((resolve) => ws.on("unexpected-response", (_req, res) => resolve(res.statusCode ?? 0)));
    expect(status).toBe(403);
  });

  it("plays the script back as partial then final results while audio arrives, the rest at the end", async () => {
    const jar = await signedIn(s.base);
    const { accessKeyId } = await (await fetch(`${s.base}/api/transcribe/token`, { headers: { cookie: jar.header() } })).json();
    await control(s.base, "transcribe", { script: ["Hello from the stand-in", "Second one"] });
    const ws = open(signedQuery(accessKeyId));
    const results: { text: string; partial: boolean }[] = [];
    const closed = new Promise<void>((resolve) => ws.on("close", () => resolve()));
    ws.on("message", (data: ArrayBuffer) => {
      const r = JSON.parse(toUtf8(codec.decode(new Uint8Array(data)).body)).Transcript.Results[0];
      results.push({ text: r.Alternatives[0].Transcript, partial: r.IsPartial });
    });
    await new Promise((resolve) => ws.on("open", resolve));
    ws.send(audioEvent(new Uint8Array(3200)));
    await expect.poll(() => results.length).toBe(1);
    ws.send(audioEvent(new Uint8Array(0)));
    await closed;
    expect(results).toEqual([
      { text: "Hello from", partial: true },
      { text: "Hello from the stand-in", partial: false },
      { text: "Second", partial: true },
      { text: "Second one", partial: false },
    ]);
    const seen = await control(s.base, "transcribe");
    expect(seen.received[0].events).toBe(2);
    expect(seen).toMatchObject({ streams: 1, received: [{ bytes: 3200, events: 2, language: "en-US" }] });
  });

  it("takes an empty frame as the end of the stream too", async () => {
    const jar = await signedIn(s.base);
    const { accessKeyId } = await (await fetch(`${s.base}/api/transcribe/token`, { headers: { cookie: jar.header() } })).json();
    await control(s.base, "transcribe", { script: ["Only this"] });
    const ws = open(signedQuery(accessKeyId));
    const finals: string[] = [];
    ws.on("message", (data: ArrayBuffer) => {
      const r = JSON.parse(toUtf8(codec.decode(new Uint8Array(data)).body)).Transcript.Results[0];
      if (!r.IsPartial) finals.push(r.Alternatives[0].Transcript);
    });
    const closed = new Promise<void>((resolve) => ws.on("close", () => resolve()));
    await new Promise((resolve) => ws.on("open", resolve));
    ws.send(new Uint8Array(0));
    await closed;
    expect(finals).toEqual(["Only this"]);
  });
});

/** Opens a signed stream and collects its results and exceptions until it closes. */
async function stream(base: string, language = "en-US") {
  const jar = await signedIn(base);
  const { accessKeyId } = await (await fetch(`${base}/api/transcribe/token`, { headers: { cookie: jar.header() } })).json();
  const ws = new WebSocket(`${base.replace("http", "ws")}${TRANSCRIBE_PATH}?${new URLSearchParams({ ...signedQuery(accessKeyId), "language-code": language })}`);
  ws.binaryType = "arraybuffer";
  const results: { text: string; partial: boolean }[] = [];
  const exceptions: string[] = [];
  ws.on("message", (data: ArrayBuffer) => {
    const msg = codec.decode(new Uint8Array(data));
    const body = JSON.parse(toUtf8(msg.body));
    if (msg.headers[":message-type"].value === "exception") exceptions.push(body.Message);
    else results.push({ text: body.Transcript.Results[0].Alternatives[0].Transcript, partial: body.Transcript.Results[0].IsPartial });
  });
  const closed = new Promise<void>((resolve) => ws.on("close", () => resolve()));
  await new Promise((resolve) => ws.on("open", resolve));
  return { ws, results, exceptions, closed };
}

/** Sends the audio in 100 ms events, as the client does. */
function sendAudio(ws: WebSocket, pcm: Uint8Array) {
  for (let i = 0; i < pcm.length; i += 3200) ws.send(audioEvent(pcm.subarray(i, i + 3200)));
}

describe("transcription by the local recogniser", () => {
  it("transcribes a spoken sentence: partial results while it streams, the sentence final after the pause", async () => {
    const { ws, results, closed } = await stream(s.base);
    // The recogniser ends an utterance after half a second of quiet.
    sendAudio(ws, speak("we need more time for the project"));
    sendAudio(ws, new Uint8Array(32000));
    await expect.poll(() => results.find((r) => r.partial)?.text, { timeout: 45_000 }).toBe("we need more time for the project");
    expect(results.some((r) => !r.partial)).toBe(false);
    // Two seconds of quiet after it close the sentence.
    sendAudio(ws, new Uint8Array(2 * 32000));
    await expect.poll(() => results.filter((r) => !r.partial), { timeout: 30_000 }).toEqual([{ text: "we need more time for the project", partial: false }]);
    // A second sentence, cut off by the end of the stream, still comes back final.
    sendAudio(ws, speak("the weather is nice today"));
    ws.send(audioEvent(new Uint8Array(0)));
    await closed;
    expect(results.filter((r) => !r.partial).map((r) => r.text)).toEqual(["we need more time for the project", "the weather is nice today"]);
    expect((await control(s.base, "transcribe")).received[0].results).toEqual(results);
    // The recogniser runs in real time on a shared machine.
  }, 120_000);
});

describe("a stream the recogniser cannot serve", () => {
  it.each([
    ["no recogniser installed", "/nonexistent/pocketsphinx_continuous", "en-US", /No speech recogniser: \/nonexistent\/pocketsphinx_continuous is not installed/],
    ["a language it does not know", undefined, "de-DE", /en-US only, not de-DE/],
  ])("gets a clear error: %s, and the stand-in stays up", async (_, recogniser, language, message) => {
    const other = await boot(recogniser ? { recogniser } : {});
    try {
      const { ws, exceptions, closed } = await stream(other.base, language);
      sendAudio(ws, new Uint8Array(6400));
      await closed;
      expect(exceptions).toEqual([expect.stringMatching(message)]);
      // The next stream is served.
      await control(other.base, "transcribe", { script: ["Still here"] });
      const next = await stream(other.base);
      next.ws.send(audioEvent(new Uint8Array(0)));
      await next.closed;
      expect(next.results.at(-1)).toEqual({ text: "Still here", partial: false });
    } finally {
      await other.close();
    }
  });
});
