import type http from "node:http";
import type { Duplex } from "node:stream";
import { spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import { EventStreamCodec } from "@smithy/eventstream-codec";
import { fromUtf8, toUtf8 } from "@smithy/util-utf8";
import { WebSocketServer, type WebSocket } from "ws";
import type { TokenCheck } from "./auth.ts";
import type { LogEntry } from "./control.ts";
import { sendJson } from "./reply.ts";

/** The streaming service's WebSocket path (the client appends "-websocket" to the operation's path). */
export const TRANSCRIBE_PATH = "/stream-transcription-websocket";
export const TRANSCRIBE_REGION = "us-east-1";

export const codec = new EventStreamCodec(toUtf8, fromUtf8);

type Headers = Record<string, { type: "string"; value: string }>;
const str = (value: string) => ({ type: "string" as const, value });

/** One transcript event as the service frames it. */
export function transcriptEvent(text: string, isPartial: boolean, resultId: string): Uint8Array {
  const body = { Transcript: { Results: [{ ResultId: resultId, IsPartial: isPartial, StartTime: 0, EndTime: 1, Alternatives: [{ Transcript: text, Items: [] }] }] } };
  const headers: Headers = { ":message-type": str("event"), ":event-type": str("TranscriptEvent"), ":content-type": str("application/json") };
  return codec.encode({ headers, body: fromUtf8(JSON.stringify(body)) });
}

/** An exception frame, as the service sends before closing on bad input. */
export function exceptionEvent(type: string, message: string): Uint8Array {
  const headers: Headers = { ":message-type": str("exception"), ":exception-type": str(type), ":content-type": str("application/json") };
  return codec.encode({ headers, body: fromUtf8(JSON.stringify({ Message: message })) });
}

/** The audio bytes of a client frame; null for a frame that is not an audio event. Signed envelopes are opened. */
export function audioOf(frame: Uint8Array): Uint8Array | null {
  const msg = codec.decode(frame);
  if (msg.headers[":chunk-signature"] && msg.body.length) return audioOf(msg.body);
  if (msg.headers[":chunk-signature"]) return new Uint8Array(0);
  if (msg.headers[":message-type"]?.value !== "event" || msg.headers[":event-type"]?.value !== "AudioEvent") return null;
  return msg.body;
}

type Issued = { accessKeyId: string; expires: number };
const CREDENTIAL_TTL_MS = 15 * 60_000;

/** Debian's pocketsphinx (with pocketsphinx-en-us): reads 16 kHz 16-bit mono PCM, prints one line per utterance. */
export const RECOGNISER = "pocketsphinx_continuous";
const RECOGNISER_ARGS = ["-infile", "/dev/stdin", "-logfn", "/dev/null"];
/** A sentence is final once this much audio (2 s at 16 kHz, 16-bit) followed its last utterance. */
const SENTENCE_GAP_BYTES = 2 * 16000 * 2;

type Result = { text: string; partial: boolean };
type Stat = { bytes: number; events: number; language: string | null; identify: boolean; results: Result[] };

export interface RecognitionHandlers {
  /** The open sentence (the `sentence`th of this run, from 0) as heard so far, or final. */
  result(text: string, partial: boolean, sentence: number): void;
  /** The recogniser cannot serve: missing, or stopped before the end of the audio. */
  failed(message: string): void;
  /** Everything was heard after `end`. */
  ended?(): void;
}

export interface Recognition {
  /** 16 kHz 16-bit mono PCM. */
  audio(bytes: Uint8Array): void;
  /** No more audio: what is left is heard, the open sentence goes final, then `ended`. */
  end(): void;
  /** Gone without a word: nothing more is reported. */
  stop(): void;
}

/**
 * Runs the local recogniser over a stream of audio. Each utterance it hears grows the open sentence, reported as a
 * partial result; the sentence goes final after a pause or at the end of the audio.
 */
export function recognise(command: string, handlers: RecognitionHandlers): Recognition {
  let sentence = "";
  let sentences = 0;
  let bytes = 0;
  let bytesAtUtterance = 0;
  let failed = false;
  let ending = false;
  let stopped = false;
  const finish = () => {
    if (!sentence) return;
    handlers.result(sentence, false, sentences);
    sentence = "";
    sentences++;
  };
  const fail = (message: string) => {
    if (failed || stopped) return;
    failed = true;
    handlers.failed(message);
  };

  // The recogniser opens its input by name, and a child's standard input from here is a socket, which /dev/stdin
  // cannot open: `cat` turns it into a pipe. Exit status 127 is the shell's "no such program".
  const child = spawn("sh", ["-c", 'command -v "$0" >/dev/null || exit 127; cat | exec "$0" "$@"', command, ...RECOGNISER_ARGS], {
    stdio: ["pipe", "pipe", "ignore"],
  });
  child.on("error", (e) => fail(`The speech recogniser could not start: ${e.message}`));
  // The speaker may leave before the recogniser has read everything.
  child.stdin.on("error", () => {});
  let rest = "";
  child.stdout.setEncoding("utf8");
  child.stdout.on("data", (chunk: string) => {
    const lines = (rest + chunk).split("\n");
    rest = lines.pop() ?? "";
    for (const line of lines.map((l) => l.trim()).filter(Boolean)) {
      if (stopped) return;
      sentence = sentence ? `${sentence} ${line}` : line;
      bytesAtUtterance = bytes;
      handlers.result(sentence, true, sentences);
    }
  });
  child.on("close", (code) => {
    if (failed || stopped) return;
    if (code === 127) return fail(`No speech recogniser: ${command} is not installed (scripts/setup installs Debian's pocketsphinx and pocketsphinx-en-us)`);
    if (!ending) return fail(`The speech recogniser stopped (exit status ${code}); is pocketsphinx-en-us installed?`);
    finish();
    handlers.ended?.();
  });

  return {
    audio(chunk: Uint8Array) {
      if (failed || ending || stopped) return;
      bytes += chunk.length;
      child.stdin.write(chunk);
      if (sentence && bytes - bytesAtUtterance >= SENTENCE_GAP_BYTES) finish();
    },
    end() {
      if (failed || ending || stopped) return;
      ending = true;
      child.stdin.end();
    },
    stop() {
      if (stopped) return;
      stopped = true;
      child.stdin.destroy();
      if (child.exitCode === null) child.kill();
    },
  };
}

/** A transcription stream served by the recogniser; without one the stream gets an exception saying so. */
function recogniseStream(ws: WebSocket, stat: Stat, command: string) {
  let closing = false;
  const speech = recognise(command, {
    result(text, partial, sentence) {
      stat.results.push({ text, partial });
      ws.send(transcriptEvent(text, partial, `r${sentence}`));
    },
    failed(message) {
      closing = true;
      if (ws.readyState === ws.OPEN) ws.send(exceptionEvent("ServiceUnavailableException", message));
      ws.close(1011);
    },
    ended() {
      closing = true;
      ws.close(1000);
    },
  });
  // The client left before the end of its audio: nothing more to hear.
  ws.on("close", () => {
    if (!closing) speech.stop();
  });
  return {
    audio(bytes: Uint8Array) {
      if (bytes.length) return speech.audio(bytes);
      closing = true;
      speech.end();
    },
  };
}

/**
 * The transcription credentials route and a streaming endpoint. Audio is transcribed by the local recogniser (English
 * only), unless a test has scripted the transcript: then each sentence is sent as a partial result (its first half)
 * when audio arrives, then as a final one.
 */
export function createTranscribe({ recogniser = RECOGNISER }: { recogniser?: string } = {}) {
  const wss = new WebSocketServer({ noServer: true });
  const issued = new Map<string, Issued>();
  const conns = new Set<WebSocket>();
  let script: string[] = [];
  let streams = 0;
  const received: Stat[] = [];

  /** The scripted transcript: each sentence in two halves as audio arrives, what is left at the end. */
  function scripted(ws: WebSocket, stat: Stat) {
    let next = 0;
    let partialSent = false;
    const send = (text: string, partial: boolean) => {
      stat.results.push({ text, partial });
      ws.send(transcriptEvent(text, partial, `r${next}`));
    };
    const step = (ending: boolean) => {
      while (next < script.length) {
        const sentence = script[next];
        if (!partialSent) {
          send(sentence.split(" ").slice(0, Math.max(1, Math.ceil(sentence.split(" ").length / 2))).join(" "), true);
          partialSent = true;
          if (!ending) return;
        }
        send(sentence, false);
        next++;
        partialSent = false;
        if (!ending) return;
      }
    };
    return {
      audio(bytes: Uint8Array) {
        step(bytes.length === 0);
        // An empty audio event ends the stream.
        if (bytes.length === 0) ws.close(1000);
      },
    };
  }

  function play(ws: WebSocket, stat: Stat) {
    let listener: { audio(bytes: Uint8Array): void };
    if (script.length) listener = scripted(ws, stat);
    else if (stat.language && stat.language !== "en-US") {
      ws.send(exceptionEvent("BadRequestException", `This stand-in transcribes en-US only, not ${stat.language}`));
      ws.close(1000);
      return;
    } else listener = recogniseStream(ws, stat, recogniser);
    ws.on("message", (data: Buffer, isBinary: boolean) => {
      if (!isBinary) return;
      let audio: Uint8Array | null;
      try {
        audio = data.length ? audioOf(new Uint8Array(data)) : new Uint8Array(0);
      } catch {
        ws.send(exceptionEvent("BadRequestException", "Malformed event stream message"));
        ws.close(1000);
        return;
      }
      if (audio === null) return;
      stat.events++;
      stat.bytes += audio.length;
      listener.audio(audio);
    });
  }

  return {
    /** `api/transcribe/token`: short-lived credentials for the signed-in user. */
    token(req: http.IncomingMessage, res: http.ServerResponse, auth: TokenCheck, entry: LogEntry, origin: string) {
      if (req.method !== "GET") return sendJson(res, 405, { error: "GET only" });
      if (!auth.ok) {
        entry.status = 401;
        return sendJson(res, 401, { error: "Not signed in" });
      }
      const accessKeyId = `ASIA${randomBytes(8).toString("hex").toUpperCase()}`;
      issued.set(accessKeyId, { accessKeyId, expires: Date.now() + CREDENTIAL_TTL_MS });
      entry.status = 200;
      res.setHeader("cache-control", "no-store");
      sendJson(res, 200, {
        accessKeyId,
        secretAccessKey: randomBytes(20).toString("base64"),
        sessionToken: randomBytes(32).toString("base64"),
        region: TRANSCRIBE_REGION,
        // Where this stand-in takes the stream; the real service has its own regional endpoint.
        endpoint: origin,
      });
    },

    handles: (pathname: string) => pathname === TRANSCRIBE_PATH,

    upgrade(req: http.IncomingMessage, socket: Duplex, head: Buffer) {
      const url = new URL(req.url ?? "/", "http://stand-in");
      const q = url.searchParams;
      const key = (q.get("X-Amz-Credential") ?? "").split("/")[0];
      const cred = issued.get(key);
      if (!cred || cred.expires < Date.now() || !q.get("X-Amz-Signature") || !q.get("X-Amz-Security-Token")) {
        socket.end("HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        return;
      }
      const stat: Stat = {
        bytes: 0, events: 0, language: q.get("language-code"), identify: q.get("identify-language") === "true", results: [],
      };
      wss.handleUpgrade(req, socket, head, (ws) => {
        streams++;
        received.push(stat);
        conns.add(ws);
        ws.on("close", () => conns.delete(ws));
        play(ws, stat);
      });
    },

    /** `/__test/transcribe`: GET what the streams received; POST { script } sets the sentences to play. */
    controlRoute(req: http.IncomingMessage, res: http.ServerResponse, body: { script?: unknown }) {
      if (req.method === "POST") {
        if (!Array.isArray(body.script) || !body.script.every((s) => typeof s === "string")) {
          return sendJson(res, 400, { error: "script: list of sentences" });
        }
        script = body.script as string[];
        return sendJson(res, 200, { script });
      }
      sendJson(res, 200, { streams, received, script });
    },

    reset() {
      for (const ws of conns) ws.terminate();
      conns.clear();
      issued.clear();
      script = [];
      streams = 0;
      received.length = 0;
    },

    close() {
      this.reset();
      wss.close();
    },
  };
}

export type Transcribe = ReturnType<typeof createTranscribe>;
