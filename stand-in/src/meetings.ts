import type http from "node:http";
import type { Duplex } from "node:stream";
import { randomBytes, randomUUID, timingSafeEqual } from "node:crypto";
import { GraphQLError } from "graphql";
import { WebSocket, WebSocketServer } from "ws";
import type { Ctx } from "./access.ts";
import type { TokenCheck } from "./auth.ts";
import type { Control, LogEntry } from "./control.ts";
import { conversationMembers, conversationOf } from "./conversations.ts";
import type { PubSub } from "./pubsub.ts";
import { uniq } from "./records.ts";
import { sendJson } from "./reply.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import {
  FAKE_MEETING_PATH,
  FAKE_MEETING_REGION,
  type FakeClientMessage,
  type FakeServerMessage,
  type FakeTranscriptResult,
} from "../../web/src/utils/meeting-sdk/fake-protocol.ts";
import type { Root } from "./domain.ts";
import { RECOGNISER, recognise, type Recognition } from "./transcribe.ts";

// Calls of the meeting service. The server makes the meeting and one attendee per participant; the
// client joins with what it gets back. Development and test builds of the client meet on this server's meeting
// socket (presence, volume levels, tiles, captions, the recording bot, reconnects and stops), which tests
// drive through the control API. No media travels between participants: each sends its microphone's level and, while
// the meeting is transcribed, its microphone's audio, which only the recogniser here hears; everyone gets the captions.


export const MEETING_ERRORS = {
  oneCall: "Name exactly one call to join",
  wrongCall: "Wrong videocall",
  notInCall: "You are not in this call",
  guestName: "Enter your name to join",
  admission: "Wait for a participant to let you in",
  idTaken: "This id is already in use",
  wrongRoom: "Wrong meeting room",
  notAdmitter: "Only members of the room's team can let guests in",
  wrongInvitation: "Wrong invitation",
  wrongState: "An invitation is accepted or rejected",
  notStarter: "Only the person who started the recording can stop it",
} as const;

/** The meeting service ends every recording this long after it began. */
export const RECORDING_LIMIT_MS = 30 * 60 * 1000;

/** Close code of a session the server ended; the client does not come back. */
export const MEETING_STOPPED = 4410;

/** The recording bot's external id, as the meeting service's media pipelines name themselves. */
export const botExternalId = () => `aws:MediaPipeline-${randomUUID()}`;

/**
 * A guest's external id: the typed name behind a fixed word, so it can never pass for the recording bot
 * (matched at the start of the id) nor for a member (whose id is the user's own). At most 64 characters.
 */
export const guestExternalId = (name: string) => `Guest ${name.trim()}`.slice(0, 64);

/** An attendee of a call, as stored on the call (never sent: the join token is the attendee's secret). */
type Attendee = { attendeeId: string; joinToken: string; externalUserId: string; user: string | null };

type Conn = { ws: WebSocket; meetingId: string; attendeeId: string };
type Present = {
  attendeeId: string; externalUserId: string; muted: boolean; video: boolean; content: boolean; conn?: Conn;
  /** The recogniser hearing this participant's audio while the meeting is transcribed. */
  speech?: Recognition;
  speechFailed?: boolean;
};

const sameSecret = (a: string, b: string) => {
  const x = Buffer.from(a);
  const y = Buffer.from(b);
  return x.length === y.length && timingSafeEqual(x, y);
};

function readBody(req: http.IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    req.on("data", (c: Buffer) => chunks.push(c));
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

/** Form or JSON fields of a request body; anything unreadable is no fields. */
function fieldsOf(text: string, type: string | undefined): Record<string, string> {
  try {
    if (type?.includes("application/json")) return JSON.parse(text || "{}");
    return Object.fromEntries(new URLSearchParams(text));
  } catch {
    return {};
  }
}

export type Meetings = ReturnType<typeof createMeetings>;

export function createMeetings({ store, pubsub, control, recogniser = RECOGNISER }: { store: Store; pubsub: PubSub; control: Control; recogniser?: string }) {
  const wss = new WebSocketServer({ noServer: true });
  /** Meeting id to the attendees present in it. */
  const rooms = new Map<string, Map<string, Present>>();
  const conns = new Set<Conn>();

  const fail = (text: string) => new GraphQLError(text);
  const attendeesOf = (call: Rec): Attendee[] => call.attendees ?? [];
  const meetingIdOf = (call: Rec): string => call.meeting?.meetingId ?? "";
  const roomOf = (meetingId: string) => {
    let room = rooms.get(meetingId);
    if (!room) rooms.set(meetingId, (room = new Map()));
    return room;
  };
  const callOfMeeting = (meetingId: string) => store.list("Videocall", (v) => v.meeting?.meetingId === meetingId)[0];
  /** Each recording's end, by call id; tests may shorten the limit. */
  const recordingEnds = new Map<string, ReturnType<typeof setTimeout>>();
  let recordingLimitMs = RECORDING_LIMIT_MS;

  // --- the meeting socket ----------------------------------------------------------------------------------------
  const sendTo = (conn: Conn | undefined, m: FakeServerMessage) => {
    if (conn?.ws.readyState === WebSocket.OPEN) conn.ws.send(JSON.stringify(m));
  };
  const broadcast = (meetingId: string, m: FakeServerMessage, except?: string) => {
    for (const p of rooms.get(meetingId)?.values() ?? []) if (p.attendeeId !== except) sendTo(p.conn, m);
  };
  const tileOf = (p: Present, isContent: boolean): FakeServerMessage => ({
    type: "tile", attendeeId: p.attendeeId, externalUserId: p.externalUserId, isContent, active: true,
  });

  function arrive(meetingId: string, p: Present) {
    const room = roomOf(meetingId);
    room.set(p.attendeeId, p);
    if (p.conn) {
      sendTo(p.conn, { type: "started" });
      if (callOfMeeting(meetingId)?.transcription) sendTo(p.conn, { type: "transcription", on: true });
      // The newcomer learns who is there (itself included) and what they show.
      for (const other of room.values()) {
        sendTo(p.conn, { type: "presence", attendeeId: other.attendeeId, externalUserId: other.externalUserId, present: true });
        if (other.attendeeId === p.attendeeId) continue;
        if (other.video) sendTo(p.conn, tileOf(other, false));
        if (other.content) sendTo(p.conn, tileOf(other, true));
      }
    }
    broadcast(meetingId, { type: "presence", attendeeId: p.attendeeId, externalUserId: p.externalUserId, present: true }, p.attendeeId);
  }

  function depart(meetingId: string, attendeeId: string) {
    const room = rooms.get(meetingId);
    const p = room?.get(attendeeId);
    if (!room || !p) return;
    room.delete(attendeeId);
    endSpeech(p);
    if (p.video) broadcast(meetingId, { type: "tileRemoved", attendeeId, isContent: false });
    if (p.content) broadcast(meetingId, { type: "tileRemoved", attendeeId, isContent: true });
    broadcast(meetingId, { type: "presence", attendeeId, externalUserId: p.externalUserId, present: false });
  }

  /** Ends an attendee's session for good. */
  function stopAttendee(meetingId: string, attendeeId: string, reason: string): boolean {
    const p = rooms.get(meetingId)?.get(attendeeId);
    if (!p) return false;
    if (p.conn) {
      sendTo(p.conn, { type: "stopped", reason });
      conns.delete(p.conn);
      p.conn.ws.close(MEETING_STOPPED, reason);
    }
    depart(meetingId, attendeeId);
    return true;
  }

  // --- captions: each participant's audio through the recogniser --------------------------------------------------
  /** The speaker's sentence stops here: what it said so far goes final. */
  function endSpeech(p: Present) {
    p.speech?.end();
    p.speech = undefined;
  }

  function hear(meetingId: string, p: Present): Recognition | undefined {
    if (p.speech || p.speechFailed) return p.speech;
    // Result ids stay unique across the speaker's recogniser runs (one per stretch of unmuted speech).
    const run = randomUUID().slice(0, 8);
    const speaker = { attendeeId: p.attendeeId, externalUserId: p.externalUserId };
    const speech = recognise(recogniser, {
      result(text, partial, sentence) {
        const items = text.split(" ").map((content) => ({ content, attendee: speaker }));
        broadcast(meetingId, {
          type: "transcript",
          results: [{ resultId: `${p.attendeeId}-${run}-${sentence}`, isPartial: partial, alternatives: [{ transcript: text, items }] }],
        });
      },
      failed(message) {
        if (p.speech === speech) p.speech = undefined;
        p.speechFailed = true;
        control.record({ kind: "meeting-captions", path: meetingId, operation: p.attendeeId, failed: message });
      },
    });
    return (p.speech = speech);
  }

  /** Audio is heard only while the meeting is transcribed and its speaker is not muted. */
  function onAudio(conn: Conn, bytes: Uint8Array) {
    const p = rooms.get(conn.meetingId)?.get(conn.attendeeId);
    if (!p || p.conn !== conn || p.muted || !bytes.length || !callOfMeeting(conn.meetingId)?.transcription) return;
    hear(conn.meetingId, p)?.audio(bytes);
  }

  function onMessage(conn: Conn, m: FakeClientMessage) {
    const p = rooms.get(conn.meetingId)?.get(conn.attendeeId);
    if (!p || p.conn !== conn) return;
    switch (m.type) {
      case "mute":
        p.muted = m.muted;
        if (m.muted) endSpeech(p);
        broadcast(conn.meetingId, { type: "volume", attendeeId: p.attendeeId, volume: 0, muted: m.muted });
        break;
      case "level":
        // The participant's own microphone level reaches everyone (itself too, as the meeting service reports it).
        if (p.muted || typeof m.volume !== "number" || !Number.isFinite(m.volume)) break;
        broadcast(conn.meetingId, { type: "volume", attendeeId: p.attendeeId, volume: Math.min(1, Math.max(0, m.volume)), muted: false });
        break;
      case "video":
      case "content": {
        const isContent = m.type === "content";
        if ((isContent ? p.content : p.video) === m.on) break;
        if (isContent) p.content = m.on;
        else p.video = m.on;
        broadcast(conn.meetingId, m.on ? tileOf(p, isContent) : { type: "tileRemoved", attendeeId: p.attendeeId, isContent }, p.attendeeId);
        break;
      }
      case "leave":
        conns.delete(conn);
        depart(conn.meetingId, conn.attendeeId);
        conn.ws.close(1000);
        break;
    }
  }

  function onJoin(ws: WebSocket, m: FakeClientMessage) {
    if (m.type !== "join") return ws.close(MEETING_STOPPED, "join first");
    const call = callOfMeeting(m.meetingId);
    const attendee = call && !call.finishedAt
      ? attendeesOf(call).find((a) => a.attendeeId === m.attendeeId && sameSecret(a.joinToken, m.joinToken))
      : undefined;
    if (!call || !attendee) {
      control.record({ kind: "meeting-refused", path: m.meetingId, failed: "unknown attendee or join token" });
      ws.send(JSON.stringify({ type: "stopped", reason: "AuthenticationRejected" } satisfies FakeServerMessage));
      return ws.close(MEETING_STOPPED, "AuthenticationRejected");
    }
    // The same attendee joining again (another tab, or a reconnection) replaces the earlier session.
    stopAttendee(m.meetingId, attendee.attendeeId, "JoinedFromAnotherDevice");
    const conn: Conn = { ws, meetingId: m.meetingId, attendeeId: attendee.attendeeId };
    conns.add(conn);
    control.record({ kind: "meeting-join", path: m.meetingId, user: attendee.user, operation: attendee.attendeeId });
    ws.on("message", (data: Buffer, isBinary: boolean) => {
      if (isBinary) return onAudio(conn, new Uint8Array(data));
      try {
        onMessage(conn, JSON.parse(String(data)) as FakeClientMessage);
      } catch {
        // not a message of ours
      }
    });
    ws.on("close", () => {
      if (!conns.delete(conn)) return;
      // Dropped without leaving: gone until it reconnects.
      if (rooms.get(conn.meetingId)?.get(conn.attendeeId)?.conn === conn) depart(conn.meetingId, conn.attendeeId);
    });
    arrive(m.meetingId, { attendeeId: attendee.attendeeId, externalUserId: attendee.externalUserId, muted: false, video: false, content: false, conn });
  }

  // --- the recording bot ------------------------------------------------------------------------------------------
  function setBot(call: Rec, present: boolean) {
    const meetingId = meetingIdOf(call);
    if (!present) {
      if (call.bot) depart(meetingId, call.bot.attendeeId);
      return;
    }
    const bot = call.bot ?? { attendeeId: newId(), externalUserId: botExternalId() };
    if (!call.bot) store.put("Videocall", { id: call.id, bot });
    arrive(meetingId, { ...bot, muted: true, video: false, content: false });
  }

  // --- the server's rules ------------------------------------------------------------------------------------------
  /** Everyone who hears about a call: its conversation's people, those in it, and `extra` (those who just left). */
  function publishCall(call: Rec, extra: string[] = []): Rec {
    const conv = conversationOf(call);
    const members = conv ? conversationMembers(store, conv[0], store.get(conv[0], conv[1])) : [];
    pubsub.publish("subVideocall", call, uniq([...members, ...(call.users ?? []), ...extra]));
    return call;
  }

  function newCall(origin: string, where: Record<string, string | null>, name: string | null, u: Rec | null): Rec {
    const id = newId();
    const at = now();
    const socket = `${origin.replace(/^http/, "ws")}${FAKE_MEETING_PATH}`;
    const base = `${origin}${FAKE_MEETING_PATH}`;
    return store.put("Videocall", {
      id, name: name ?? "", privat: null, project: null, task: null, meetingroom: null, ...where, users: [], attendees: [],
      ambientAnswers: false, generateReport: false, shouldRecord: false, recordingStartedAt: null, finishedAt: null,
      createdAt: at, updatedAt: at, author: u?.id ?? null,
      meeting: {
        meetingId: randomUUID(), externalMeetingId: id, mediaRegion: FAKE_MEETING_REGION,
        mediaPlacement: {
          audioHostUrl: base, screenDataUrl: base, screenSharingUrl: base, screenViewingUrl: base, signalingUrl: socket, turnControlUrl: base,
        },
      },
    });
  }

  /** The running call of a conversation, or a new one. */
  function callOf(type: string, key: string, conv: Rec, origin: string, u: Rec | null): Rec {
    const running = store.list("Videocall", (v) => v[key] === conv.id && !v.finishedAt)[0];
    if (running) return running;
    const call = newCall(origin, { [key]: conv.id }, conv.name ?? conv.title ?? null, u);
    if (type === "Meetingroom") store.put("Meetingroom", { id: conv.id, videocall: call.id });
    return call;
  }

  /** Adds the joiner's attendee (a member keeps the one it has; `u` null is a guest) and answers the call with it. */
  function admit(call: Rec, u: Rec | null, guestName: string | null): Rec {
    let attendee = u ? attendeesOf(call).find((a) => a.user === u.id) : undefined;
    const attendees = [...attendeesOf(call)];
    if (!attendee) {
      attendee = {
        attendeeId: randomUUID(), joinToken: randomBytes(24).toString("base64url"),
        externalUserId: u ? u.id : guestExternalId(guestName ?? ""), user: u?.id ?? null,
      };
      attendees.push(attendee);
    }
    const saved = store.put("Videocall", {
      id: call.id, attendees, users: u ? uniq([...(call.users ?? []), u.id]) : call.users ?? [], updatedAt: now(),
    });
    publishCall(saved);
    const { attendeeId, joinToken, externalUserId } = attendee;
    return { ...saved, attendee: { attendeeId, joinToken, externalUserId } };
  }

  /** A signed-in member of the room's team: the only ones who join a room at once and let guests in. */
  const inRoomTeam = (room: Rec | undefined, u: Rec | null) =>
    !!u && !!room && conversationMembers(store, "Meetingroom", room).includes(u.id);

  /**
   * A signed-out guest joins a room only by an invitation a member accepted: for this room, not used yet, and made
   * by this same user when one made it. The guest's name is the invitation's.
   */
  function admittedGuest(room: Rec, u: Rec | null, invitationId: string | undefined): Rec {
    const invitation = invitationId ? store.get("Invited", invitationId) : undefined;
    const mine = invitation && invitation.meetingroom === room.id && (!invitation.user || invitation.user === u?.id);
    if (!invitation || !mine || invitation.state !== "accepted" || invitation.usedAt) throw fail(MEETING_ERRORS.admission);
    return invitation;
  }

  function join(a: Record<string, string | undefined>, u: Rec | null, origin: string): Rec {
    const named = (["privat", "project", "task", "meetingroom", "videocall"] as const).filter((k) => a[k]);
    if (named.length !== 1) throw fail(MEETING_ERRORS.oneCall);
    if (a.videocall) {
      const call = store.get("Videocall", a.videocall);
      if (!call || call.finishedAt) throw fail(MEETING_ERRORS.wrongCall);
      const conv = conversationOf(call);
      // By its id only those who belong to the conversation join: a room's guests come in through the room.
      const allowed = u && conv && conversationMembers(store, conv[0], store.get(conv[0], conv[1])).includes(u.id);
      if (!allowed) throw fail(MEETING_ERRORS.wrongCall);
      return admit(call, u, null);
    }
    const [type, id, key] = conversationOf(a)!;
    const conv = store.get(type, id);
    if (!conv || conv.deletedAt) throw fail(MEETING_ERRORS.wrongCall);
    if (type === "Meetingroom" && !inRoomTeam(conv, u)) {
      // A signed-in user of another team comes in by the link, as a guest under the typed name: the account is known.
      if (u && !a.invitation) {
        if (!a.externalUserName?.trim()) throw fail(MEETING_ERRORS.guestName);
        return admit(callOf(type, key, conv, origin, null), null, a.externalUserName);
      }
      const invitation = admittedGuest(conv, u, a.invitation);
      const joined = admit(callOf(type, key, conv, origin, null), null, invitation.name ?? "");
      // Used once: the attendee it let in is the only one.
      store.put("Invited", { id: invitation.id, usedAt: now(), attendeeId: joined.attendee.attendeeId });
      return joined;
    }
    if (type !== "Meetingroom" && (!u || !conversationMembers(store, type, conv).includes(u.id))) throw fail(MEETING_ERRORS.wrongCall);
    return admit(callOf(type, key, conv, origin, u), u, null);
  }

  /**
   * Who is asking about a call: the signed-in user when in it, else the attendee whose id and join token are
   * given (a guest, or a member whose sign-in ran out). Never a user id the request merely names.
   */
  type Caller = { user: string | null; attendees: Attendee[] };

  function caller(call: Rec, auth: TokenCheck, attendeeId?: string, joinToken?: string): Caller | null {
    if (auth.ok && (call.users ?? []).includes(auth.userId)) {
      return { user: auth.userId, attendees: attendeesOf(call).filter((a) => a.user === auth.userId) };
    }
    const a = attendeeId && joinToken ? attendeesOf(call).find((x) => x.attendeeId === attendeeId && sameSecret(x.joinToken, joinToken)) : undefined;
    if (!a) return null;
    return { user: a.user, attendees: a.user ? attendeesOf(call).filter((x) => x.user === a.user) : [a] };
  }

  /** Who started a recording: the user, or a guest's attendee. */
  const starterOf = (who: Caller) => who.user ?? who.attendees[0]?.attendeeId ?? null;

  function stopRecordingTimer(callId: string) {
    clearTimeout(recordingEnds.get(callId));
    recordingEnds.delete(callId);
  }

  /** The meeting service ends a recording at its limit, whether or not its starter is still there. */
  function armRecordingTimer(callId: string, startedAt: string) {
    stopRecordingTimer(callId);
    recordingEnds.set(callId, setTimeout(() => {
      recordingEnds.delete(callId);
      const call = store.get("Videocall", callId);
      if (!call || call.finishedAt || !call.shouldRecord || call.recordingStartedAt !== startedAt) return;
      setBot(call, false);
      publishCall(store.put("Videocall", { id: callId, shouldRecord: false, recordingStartedAt: null, recordingStartedBy: null, updatedAt: now() }));
    }, recordingLimitMs));
  }

  function leave(call: Rec, who: Caller): Rec {
    const meetingId = meetingIdOf(call);
    const gone = new Set(who.attendees.map((a) => a.attendeeId));
    for (const id of gone) stopAttendee(meetingId, id, "AttendeeLeft");
    const attendees = attendeesOf(call).filter((a) => !gone.has(a.attendeeId));
    const fields: Record<string, unknown> = {
      attendees, users: (call.users ?? []).filter((id: string) => id !== who.user), updatedAt: now(),
    };
    if (!attendees.length) {
      // The last one out ends the call, and its recording.
      Object.assign(fields, { finishedAt: now(), shouldRecord: false, recordingStartedAt: null, recordingStartedBy: null });
      stopRecordingTimer(call.id);
      for (const id of [...(rooms.get(meetingId)?.keys() ?? [])]) stopAttendee(meetingId, id, "MeetingEnded");
      rooms.delete(meetingId);
    }
    return publishCall(store.put("Videocall", { id: call.id, ...fields }), call.users ?? []);
  }

  function update(a: Record<string, any>, auth: TokenCheck): Rec {
    const call = store.get("Videocall", a.videocall);
    if (!call) throw fail(MEETING_ERRORS.wrongCall);
    const who = call.finishedAt ? null : caller(call, auth, a.attendee, a.joinToken);
    if (!who) throw fail(MEETING_ERRORS.notInCall);
    const fields: Record<string, unknown> = { updatedAt: now() };
    for (const k of ["ambientAnswers", "generateReport"]) if (typeof a[k] === "boolean") fields[k] = a[k];
    if (typeof a.shouldRecord === "boolean" && a.shouldRecord !== !!call.shouldRecord) {
      const starter = starterOf(who);
      if (a.shouldRecord) {
        const at = now();
        Object.assign(fields, { shouldRecord: true, recordingStartedAt: at, recordingStartedBy: starter });
        setBot(call, true);
        armRecordingTimer(call.id, at);
      } else if (call.recordingStartedBy && call.recordingStartedBy !== starter) {
        // Someone else's recording: refused, except that leaving still leaves (the last one out ends it anyway).
        if (a.leave !== true) throw fail(MEETING_ERRORS.notStarter);
      } else {
        Object.assign(fields, { shouldRecord: false, recordingStartedAt: null, recordingStartedBy: null });
        setBot(call, false);
        stopRecordingTimer(call.id);
      }
    }
    const saved = store.put("Videocall", { id: call.id, ...fields });
    return a.leave === true ? leave(saved, who) : publishCall(saved);
  }

  // --- guests' invitations -----------------------------------------------------------------------------------------
  const roomOrFail = (id: string) => {
    const room = store.get("Meetingroom", id);
    if (!room || room.deletedAt) throw fail(MEETING_ERRORS.wrongRoom);
    return room;
  };
  /** Invitations go to the members of the room's team, who admit guests. */
  const publishInvitation = (invitation: Rec) => {
    const room = store.get("Meetingroom", invitation.meetingroom);
    pubsub.publish("subInvited", invitation, conversationMembers(store, "Meetingroom", room));
    return invitation;
  };

  /** The room's invitations for its team's members; anybody else reads only the invitation whose id it holds. */
  function invitations(roomId: string, u: Rec | null, invitationId?: string | null): Rec[] {
    const room = roomOrFail(roomId);
    if (inRoomTeam(room, u)) return store.list("Invited", (i) => i.meetingroom === room.id);
    const own = invitationId ? store.get("Invited", invitationId) : undefined;
    return own && own.meetingroom === room.id && (!own.user || own.user === u?.id) ? [own] : [];
  }

  function requestAccess(roomId: string, name: string, u: Rec | null): Rec {
    const room = roomOrFail(roomId);
    const typed = (name ?? "").trim();
    if (!typed) throw fail(MEETING_ERRORS.guestName);
    return publishInvitation(store.put("Invited", {
      id: newId(), meetingroom: room.id, name: typed.slice(0, 64), state: "pending", user: u?.id ?? null, usedAt: null, createdAt: now(),
    }));
  }

  /** A member's answer; the first answer wins. */
  function answer(id: string, state: string, u: Rec): Rec {
    if (state !== "accepted" && state !== "rejected") throw fail(MEETING_ERRORS.wrongState);
    const invitation = store.get("Invited", id);
    if (!invitation) throw fail(MEETING_ERRORS.wrongInvitation);
    if (!inRoomTeam(store.get("Meetingroom", invitation.meetingroom), u)) throw fail(MEETING_ERRORS.notAdmitter);
    if (invitation.state !== "pending") return invitation;
    return publishInvitation(store.put("Invited", { id, state, answeredBy: u.id, answeredAt: now() }));
  }

  /** `api/chime/caption` and `api/chime/transcription`: only from attendees of that meeting. */
  async function fromAttendee(req: http.IncomingMessage, res: http.ServerResponse, auth: TokenCheck, entry: LogEntry) {
    if (req.method !== "POST") {
      sendJson(res, 405, { error: "POST only" });
      return null;
    }
    const body = fieldsOf(await readBody(req), req.headers["content-type"]) as Record<string, any>;
    const call = typeof body.meetingId === "string" ? callOfMeeting(body.meetingId) : undefined;
    const who = call && !call.finishedAt ? caller(call, auth, body.attendeeId, body.joinToken) : null;
    entry.user = who?.user ?? null;
    if (!call || !who) {
      entry.failed = MEETING_ERRORS.notInCall;
      entry.status = 403;
      sendJson(res, 403, { error: MEETING_ERRORS.notInCall });
      return null;
    }
    return { call, who, body };
  }

  // --- test control ------------------------------------------------------------------------------------------------
  function controlRoute(req: http.IncomingMessage, res: http.ServerResponse, url: URL, body: any) {
    const route = `${req.method} ${url.pathname.slice("/__test/meeting".length) || "/"}`;
    const call = store.get("Videocall", body.videocall ?? url.searchParams.get("videocall") ?? "");
    const meetingId = call ? meetingIdOf(call) : "";
    const needCall = () => sendJson(res, 404, { error: "No such videocall" });
    switch (route) {
      case "GET /": {
        // Who is present in each meeting (of one call, or all).
        const out: Record<string, unknown[]> = {};
        for (const [id, room] of rooms) {
          if (call && id !== meetingId) continue;
          out[id] = [...room.values()].map(({ conn, speech, speechFailed, ...p }) => ({ ...p, connected: !!conn, heard: !!speech }));
        }
        return sendJson(res, 200, { meetings: out });
      }
      case "POST /presence": {
        // { videocall, attendeeId?, externalUserId, present }: someone who is not a browser comes or goes.
        if (!call) return needCall();
        const attendeeId = body.attendeeId ?? randomUUID();
        if (body.present === false) depart(meetingId, attendeeId);
        else arrive(meetingId, { attendeeId, externalUserId: body.externalUserId ?? attendeeId, muted: false, video: false, content: false });
        return sendJson(res, 200, { ok: true, attendeeId });
      }
      case "POST /volume":
        // { videocall, attendeeId, volume, muted? }
        if (!call) return needCall();
        broadcast(meetingId, { type: "volume", attendeeId: body.attendeeId, volume: body.volume ?? null, muted: body.muted ?? false });
        return sendJson(res, 200, { ok: true });
      case "POST /tile": {
        // { videocall, attendeeId, isContent?, active?, removed? }
        if (!call) return needCall();
        const isContent = !!body.isContent;
        const p = rooms.get(meetingId)?.get(body.attendeeId);
        broadcast(meetingId, body.removed
          ? { type: "tileRemoved", attendeeId: body.attendeeId, isContent }
          : { type: "tile", attendeeId: body.attendeeId, externalUserId: p?.externalUserId ?? body.attendeeId, isContent, active: body.active !== false });
        return sendJson(res, 200, { ok: true });
      }
      case "POST /transcript": {
        // { videocall, results } or { videocall, text, resultId?, partial? }
        if (!call) return needCall();
        const results: FakeTranscriptResult[] = body.results
          ?? [{ resultId: body.resultId ?? randomUUID(), isPartial: !!body.partial, alternatives: [{ transcript: body.text ?? "" }] }];
        broadcast(meetingId, { type: "transcript", results });
        return sendJson(res, 200, { ok: true });
      }
      case "POST /bot":
        // { videocall, present }: the meeting service's recording bot joins or leaves.
        if (!call) return needCall();
        setBot(call, body.present !== false);
        return sendJson(res, 200, { ok: true });
      case "POST /recording-limit":
        // { ms }: how long recordings started from now on may run (a reset restores the real limit).
        recordingLimitMs = Number(body.ms) > 0 ? Number(body.ms) : RECORDING_LIMIT_MS;
        return sendJson(res, 200, { ok: true, ms: recordingLimitMs });
      case "POST /drop": {
        // { videocall?, attendeeId? }: connections drop without a stop; the sessions reconnect.
        let dropped = 0;
        for (const conn of [...conns]) {
          if ((call && conn.meetingId !== meetingId) || (body.attendeeId && conn.attendeeId !== body.attendeeId)) continue;
          conn.ws.terminate();
          dropped++;
        }
        return sendJson(res, 200, { ok: true, dropped });
      }
      case "POST /stop": {
        // { videocall, attendeeId?, reason? }: sessions end for good.
        if (!call) return needCall();
        const ids = body.attendeeId ? [body.attendeeId] : [...(rooms.get(meetingId)?.keys() ?? [])];
        const stopped = ids.filter((id) => stopAttendee(meetingId, id, body.reason ?? "MeetingEnded")).length;
        return sendJson(res, 200, { ok: true, stopped });
      }
      default:
        return sendJson(res, 404, { error: `No test route ${route}` });
    }
  }

  return {
    join,
    leave,
    update,
    caller,
    inRoomTeam,
    invitations,
    /** What a room lists of its invitations: all of them for its team's members, none for anybody else. */
    roomInvitations: (room: Rec, u: Rec | null) => (inRoomTeam(room, u) ? store.list("Invited", (i) => i.meetingroom === room.id) : []),
    requestAccess,
    answer,
    controlRoute,

    /** Each subscriber's own attendee; a call never carries anyone else's join token. */
    attendeeOf(call: Rec, ctx: Ctx) {
      if (call.attendee) return call.attendee;
      const a = ctx.auth.ok ? attendeesOf(call).find((x) => x.user === (ctx.auth as { userId: string }).userId) : undefined;
      return a ? { attendeeId: a.attendeeId, joinToken: a.joinToken, externalUserId: a.externalUserId } : null;
    },

    /** `api/chime/leave`: the page went away. The caller comes from the session or the attendee's own credentials. */
    async leaveNotice(req: http.IncomingMessage, res: http.ServerResponse, url: URL, auth: TokenCheck, entry: LogEntry) {
      if (req.method !== "POST") return sendJson(res, 405, { error: "POST only" });
      const body = fieldsOf(await readBody(req), req.headers["content-type"]);
      const call = store.get("Videocall", url.searchParams.get("videocall") ?? "");
      const who = call && !call.finishedAt ? caller(call, auth, body.attendee, body.joinToken) : null;
      entry.user = who?.user ?? null;
      if (!call || !who) {
        entry.failed = MEETING_ERRORS.notInCall;
        entry.status = 403;
        return sendJson(res, 403, { error: MEETING_ERRORS.notInCall });
      }
      leave(call, who);
      entry.status = 204;
      res.writeHead(204).end();
    },

    /** `api/chime/caption`: a final caption of the meeting, fed by one of its attendees. */
    async caption(req: http.IncomingMessage, res: http.ServerResponse, auth: TokenCheck, entry: LogEntry) {
      const from = await fromAttendee(req, res, auth, entry);
      if (!from) return;
      const transcript = String(from.body.transcript ?? "").trim();
      if (transcript) {
        store.put("Caption", {
          id: newId(), videocall: from.call.id, meetingId: from.body.meetingId, user: from.who.user,
          attendeeId: from.who.attendees[0]?.attendeeId ?? null, transcript, isPartial: from.body.isPartial === true, createdAt: now(),
        });
      }
      entry.status = 204;
      res.writeHead(204).end();
    },

    /** `api/chime/transcription`: an attendee asks the meeting service to transcribe the meeting. */
    async transcription(req: http.IncomingMessage, res: http.ServerResponse, auth: TokenCheck, entry: LogEntry) {
      const from = await fromAttendee(req, res, auth, entry);
      if (!from) return;
      store.put("Videocall", { id: from.call.id, transcription: from.body.EngineTranscribeSettings ?? {} });
      // From now on the meeting is transcribed: every participant's audio comes to the recogniser.
      broadcast(meetingIdOf(from.call), { type: "transcription", on: true });
      entry.status = 204;
      res.writeHead(204).end();
    },

    handles: (pathname: string) => pathname === FAKE_MEETING_PATH,

    upgrade(req: http.IncomingMessage, socket: Duplex, head: Buffer) {
      wss.handleUpgrade(req, socket, head, (ws) => {
        ws.once("message", (data) => {
          try {
            onJoin(ws, JSON.parse(String(data)) as FakeClientMessage);
          } catch {
            ws.close(MEETING_STOPPED, "join first");
          }
        });
      });
    },

    /** A fresh store: every meeting ends, without a word to its sessions (their scenario is over). */
    reset() {
      for (const conn of conns) conn.ws.terminate();
      conns.clear();
      for (const room of rooms.values()) for (const p of room.values()) p.speech?.stop();
      rooms.clear();
      for (const id of [...recordingEnds.keys()]) stopRecordingTimer(id);
      recordingLimitMs = RECORDING_LIMIT_MS;
    },

    close() {
      this.reset();
      wss.close();
    },
  };
}

export function meetingRoots(d: {
  store: Store; pubsub: PubSub; meetings: Meetings; me: (ctx: Ctx) => Rec; publish: (type: string, r: Rec) => Rec; caller: (ctx: Ctx) => Rec | null;
}) {
  const { store, pubsub, meetings, me, publish } = d;
  const signedIn = (ctx: Ctx) => (ctx.auth.ok ? me(ctx) : null);
  const Query: Record<string, Root> = {
    // Guests of a meeting room reach these without a session. The room's team reads the room whole; anyone else
    // reads what the room's page needs: its name, its team's id, and its running call's settings and people's ids.
    getMeetingroom: ({ meetingroom }, ctx) => {
      const room = store.get("Meetingroom", meetingroom);
      if (!room || room.deletedAt) return null;
      if (meetings.inRoomTeam(room, d.caller(ctx))) return room;
      const call = room.videocall ? store.get("Videocall", room.videocall) : undefined;
      const running = call && !call.finishedAt
        ? {
            id: call.id, ambientAnswers: !!call.ambientAnswers, generateReport: !!call.generateReport, shouldRecord: !!call.shouldRecord,
            recordingStartedAt: call.recordingStartedAt ?? null, users: (call.users ?? []).map((id: string) => ({ id })),
          }
        : null;
      return { id: room.id, name: room.name ?? null, team: room.team ? { id: room.team } : null, videocall: running };
    },
    getInvited: ({ meetingroom, invitation }, ctx) => meetings.invitations(meetingroom, signedIn(ctx), invitation),
  };
  const Mutation: Record<string, Root> = {
    joinVideocall: (a, ctx) => meetings.join(a, signedIn(ctx), ctx.origin),
    leaveVideocall: ({ videocall }, ctx) => {
      me(ctx);
      const call = store.get("Videocall", videocall);
      const who = call && !call.finishedAt ? meetings.caller(call, ctx.auth) : null;
      if (!call || !who) throw new GraphQLError(MEETING_ERRORS.notInCall);
      return meetings.leave(call, who);
    },
    // `userId` is accepted and ignored: the caller is who the session (or the attendee's credentials) says.
    updateVideocall: (a, ctx) => meetings.update(a, ctx.auth),
    initiateMeetingroom: ({ id, project }, ctx) => {
      const u = me(ctx);
      const p = store.get("Project", project);
      if (!p || p.deletedAt || !(p.users ?? []).includes(u.id)) throw new GraphQLError("Wrong Project");
      if (store.get("Meetingroom", id)) throw new GraphQLError(MEETING_ERRORS.idTaken);
      const at = now();
      return publish("Meetingroom", store.insert("Meetingroom", {
        id, name: `Meeting with ${u.firstname ?? ""}`.trim(), author: u.id, project: p.id, team: u.team, users: [u.id],
        lastMessage: null, createdAt: at, updatedAt: at,
      }));
    },
    setInvited: ({ meetingroom, name }, ctx) => meetings.requestAccess(meetingroom, name, signedIn(ctx)),
    ediInvited: ({ id, state }, ctx) => meetings.answer(id, state, me(ctx)),
  };
  const Subscription: Record<string, Root> = {
    // Only those who admit guests hear of their requests.
    subInvited: ({ meetingroom }, ctx) => {
      const u = me(ctx);
      if (!meetings.inRoomTeam(store.get("Meetingroom", meetingroom), u)) throw new GraphQLError(MEETING_ERRORS.notAdmitter);
      return pubsub.iterate("subInvited", u.id, (r) => r?.meetingroom === meetingroom);
    },
  };
  return { Query, Mutation, Subscription };
}
