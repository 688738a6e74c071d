import { describe, expect, it } from "vitest";
import WebSocket from "ws";
import { fromUtf8, toUtf8 } from "@smithy/util-utf8";
import { audioOf, codec, TRANSCRIBE_PATH, transcriptEvent } from "./transcribe.ts";
import { control, signedIn } from "./testing.ts";
import { useStandIn } from "./testing.ts";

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
