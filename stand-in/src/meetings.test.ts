import { describe, expect, it } from "vitest";
import { WebSocket } from "ws";
import { guestExternalId, MEETING_ERRORS, MEETING_STOPPED } from "./meetings.ts";
import { SEED } from "./seed.ts";
import { control, gql, Jar, pushesOf, signedIn, speak, useStandIn } from "./testing.ts";

// The client's own rule, loaded by path: the server's guest ids must never pass it.
const sdk = new URL("../../web/src/utils/meeting-sdk/index.ts", import.meta.url).pathname;
const { isRecordingBot } = (await import(/* @vite-ignore */ sdk)) as { isRecordingBot: (id: string) => boolean };

const s = useStandIn();
const U = SEED.users;

const CALL = "id users { id } finishedAt shouldRecord recordingStartedAt meeting { meetingId mediaRegion mediaPlacement { signalingUrl } } attendee { attendeeId joinToken externalUserId }";
const JOIN = `mutation JoinVideocall($privat: ID, $project: ID, $meetingroom: ID, $videocall: ID, $externalUserName: String, $invitation: ID) {
  joinVideocall(privat: $privat, project: $project, meetingroom: $meetingroom, videocall: $videocall, externalUserName: $externalUserName, invitation: $invitation) { ${CALL} }
}`;
const UPDATE = `mutation UpdateVideocall($videocall: ID!, $shouldRecord: Boolean, $generateReport: Boolean, $leave: Boolean, $userId: ID, $attendee: ID, $joinToken: String) {
  updateVideocall(videocall: $videocall, shouldRecord: $shouldRecord, generateReport: $generateReport, leave: $leave, userId: $userId, attendee: $attendee, joinToken: $joinToken) { ${CALL} }
}`;
const LEAVE = `mutation LeaveVideocall($videocall: ID!) { leaveVideocall(videocall: $videocall) { ${CALL} } }`;
const GET_CALLS = `query GetVideocalls { getVideocalls { ${CALL} } }`;

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test", noor: "noor@tessarune.test" } as const;
type Who = keyof typeof EMAILS | null;

async function run(who: Who | Jar, query: string, variables?: Record<string, unknown>) {
  const jar = who instanceof Jar ? who : who ? await signedIn(s.base, EMAILS[who]) : null;
  const r = await gql(s.base, jar, query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const join = async (who: Who, variables: Record<string, unknown>) => (await run(who, JOIN, variables)).data?.joinVideocall;
const stored = (id: string) => s.store.get("Videocall", id)!;
/** An invitation a member already answered; answers its id. */
const invite = (name: string, extra: Record<string, unknown> = {}) =>
  s.store.put("Invited", { meetingroom: SEED.meetingroom, name, state: "accepted", user: null, usedAt: null, createdAt: new Date().toISOString(), ...extra }).id;
const guestJoin = async (name: string) =>
  join(null, { meetingroom: SEED.meetingroom, externalUserName: name, invitation: invite(name) });

function leaveNotice(callId: string, opts: { jar?: Jar; userId?: string; body?: Record<string, string> } = {}) {
  const query = new URLSearchParams({ videocall: callId, userId: opts.userId ?? "" });
  return fetch(`${s.base}/api/chime/leave?${query}`, {
    method: "POST",
    headers: opts.jar ? { cookie: opts.jar.header() } : {},
    body: opts.body ? new URLSearchParams(opts.body) : undefined,
  });
}

describe("joining a call", () => {
  it("gives each participant of one conversation the same call and an attendee of its own", async () => {
    const a = await join("demo", { privat: SEED.privat });
    const b = await join("alex", { privat: SEED.privat });
    expect(b.id).toBe(a.id);
    expect(b.users.map((u: { id: string }) => u.id).sort()).toEqual([U.demo, U.alex].sort());
    expect(a.attendee.externalUserId).toBe(U.demo);
    expect(b.attendee.attendeeId).not.toBe(a.attendee.attendeeId);
    expect(a.meeting).toMatchObject({ mediaRegion: "stand-in", mediaPlacement: { signalingUrl: `${s.base.replace("http", "ws")}/meeting-session` } });
    // Joining again keeps the attendee; the list shows each caller only its own.
    expect((await join("demo", { privat: SEED.privat })).attendee).toEqual(a.attendee);
    const listed = (await run("alex", GET_CALLS)).data.getVideocalls;
    expect(listed).toEqual([expect.objectContaining({ id: a.id, attendee: b.attendee })]);
  });

  it.each([
    ["someone outside the conversation", "sam", { privat: SEED.privat }, MEETING_ERRORS.wrongCall],
    ["two calls at once", "demo", { privat: SEED.privat, meetingroom: SEED.meetingroom }, MEETING_ERRORS.oneCall],
    ["a guest without an invitation", null, { meetingroom: SEED.meetingroom, externalUserName: "Robin" }, MEETING_ERRORS.admission],
    ["a guest by a call's id", null, { videocall: "nope" }, MEETING_ERRORS.wrongCall],
  ])("refuses %s", async (_case, who, variables, error) => {
    expect((await run(who as Who, JOIN, variables)).errors).toEqual([error]);
  });


  it.each(["mediapipeline", "MediaPipeline-1", "aws:MediaPipeline-9", "chime-sdk-media", U.demo, "x".repeat(80)])(
    "never gives guest %s an id that passes for the recording bot or a member",
    (name) => {
      const id = guestExternalId(name);
      expect(isRecordingBot(id)).toBe(false);
      expect(Object.values(U)).not.toContain(id);
      expect(id.length).toBeLessThanOrEqual(64);
    },
  );
});

describe("who leaves", () => {
  it.each([
    ["the signed-in caller", async () => ({ jar: await signedIn(s.base, EMAILS.alex) }), 204, [U.demo]],
    ["nobody, for a user id in the query alone", async () => ({ userId: U.alex }), 403, [U.demo, U.alex]],
    ["the attendee whose join token comes with it", async (alex: any) => ({ body: { attendee: alex.attendeeId, joinToken: alex.joinToken } }), 204, [U.demo]],
    ["nobody, for a wrong join token", async (alex: any) => ({ body: { attendee: alex.attendeeId, joinToken: "guess" } }), 403, [U.demo, U.alex]],
    ["nobody, for another participant's user id beside a session", async () => ({ jar: await signedIn(s.base, EMAILS.sam), userId: U.alex }), 403, [U.demo, U.alex]],
  ])("the leave notice takes %s", async (_case, make, status, users) => {
    const call = await join("demo", { privat: SEED.privat });
    const alex = (await join("alex", { privat: SEED.privat })).attendee;
    const res = await leaveNotice(call.id, await make(alex));
    expect(res.status).toBe(status);
    expect(stored(call.id).users).toEqual(users);
  });

  it("takes a guest by its attendee credentials, and a member whose sign-in ran out", async () => {
    const guest = await guestJoin("Robin");
    const member = await join("demo", { meetingroom: SEED.meetingroom });
    await control(s.base, "expire", { kind: "access" });
    const jar = await signedIn(s.base, EMAILS.demo);
    await control(s.base, "expire", { kind: "access" });
    for (const a of [guest.attendee, member.attendee]) {
      expect((await leaveNotice(guest.id, { jar, body: { attendee: a.attendeeId, joinToken: a.joinToken } })).status).toBe(204);
    }
    expect(stored(guest.id)).toMatchObject({ users: [], attendees: [] });
    expect(stored(guest.id).finishedAt).toBeTruthy();
  });

  it("an update that says leave takes the caller, whatever user id it names", async () => {
    const call = await join("demo", { privat: SEED.privat });
    await join("alex", { privat: SEED.privat });
    const r = await run("alex", UPDATE, { videocall: call.id, leave: true, userId: U.demo });
    expect(r.data.updateVideocall.users.map((u: { id: string }) => u.id)).toEqual([U.demo]);
  });

  it("a guest changes the call's settings only with its own credentials", async () => {
    const call = await guestJoin("Robin");
    const { attendeeId, joinToken } = call.attendee;
    expect((await run(null, UPDATE, { videocall: call.id, generateReport: true, attendee: attendeeId, joinToken: "guess" })).errors)
      .toEqual([MEETING_ERRORS.notInCall]);
    expect((await run(null, UPDATE, { videocall: call.id, generateReport: true, attendee: attendeeId, joinToken })).errors).toEqual([]);
    expect(stored(call.id).generateReport).toBe(true);
    expect((await run("sam", UPDATE, { videocall: call.id, generateReport: false })).errors).toEqual([MEETING_ERRORS.notInCall]);
  });

  it("the last one out ends the call and its recording", async () => {
    const call = await join("demo", { privat: SEED.privat });
    await run("demo", UPDATE, { videocall: call.id, shouldRecord: true });
    expect(stored(call.id).recordingStartedAt).toBeTruthy();
    const left = (await run("demo", LEAVE, { videocall: call.id })).data.leaveVideocall;
    expect(left).toMatchObject({ users: [], shouldRecord: false, recordingStartedAt: null });
    expect(left.finishedAt).toBeTruthy();
    expect((await run("demo", GET_CALLS)).data.getVideocalls).toEqual([]);
  });
});

describe("admission to a meeting room", () => {
  const ROOM = SEED.meetingroom;
  const otherRoom = () => s.store.put("Meetingroom", { name: "Other", author: U.demo, team: SEED.team, createdAt: new Date().toISOString() }).id;

  it("takes a member of the room's team at once", async () => {
    const call = await join("demo", { meetingroom: ROOM });
    expect(call.attendee.externalUserId).toBe(U.demo);
    expect(s.store.get("Meetingroom", ROOM)!.videocall).toBe(call.id);
  });

  it("takes a guest by its accepted invitation, once, under the invitation's name", async () => {
    const id = invite("Robin");
    const call = await join(null, { meetingroom: ROOM, externalUserName: "Somebody else", invitation: id });
    expect(call.attendee.externalUserId).toBe("Guest Robin");
    expect(call.users).toEqual([]);
    expect(s.store.get("Invited", id)).toMatchObject({ attendeeId: call.attendee.attendeeId });
    expect((await run(null, JOIN, { meetingroom: ROOM, externalUserName: "Robin", invitation: id })).errors).toEqual([MEETING_ERRORS.admission]);
  });

  it("takes a signed-in user of another team as a guest, by its own invitation", async () => {
    const id = invite("Noor H", { user: U.noor });
    expect((await run(null, JOIN, { meetingroom: ROOM, invitation: id })).errors).toEqual([MEETING_ERRORS.admission]);
    const call = await join("noor", { meetingroom: ROOM, invitation: id });
    expect(call.attendee.externalUserId).toBe("Guest Noor H");
    expect(call.users).toEqual([]);
  });

  it("takes a signed-in user of another team at once, as a guest under the typed name", async () => {
    expect((await run("noor", JOIN, { meetingroom: ROOM, externalUserName: "   " })).errors).toEqual([MEETING_ERRORS.guestName]);
    const call = await join("noor", { meetingroom: ROOM, externalUserName: " Noor H " });
    expect(call.attendee.externalUserId).toBe("Guest Noor H");
    expect(call.users).toEqual([]);
    // Signed out, the same join still waits for a participant.
    expect((await run(null, JOIN, { meetingroom: ROOM, externalUserName: "Noor H" })).errors).toEqual([MEETING_ERRORS.admission]);
  });

  it.each<[string, Who, () => Record<string, unknown>]>([
    ["a signed-in user of another team with a pending invitation", "noor", () => ({ invitation: invite("Noor", { user: U.noor, state: "pending" }) })],
    ["a guest whose invitation is pending", null, () => ({ invitation: invite("Robin", { state: "pending" }) })],
    ["a guest whose invitation was rejected", null, () => ({ invitation: invite("Robin", { state: "rejected" }) })],
    ["a guest with another room's invitation", null, () => ({ invitation: invite("Robin", { meetingroom: otherRoom() }) })],
    ["a guest with a used invitation", null, () => ({ invitation: invite("Robin", { usedAt: new Date().toISOString() }) })],
    ["a guest with an invitation another user made", null, () => ({ invitation: invite("Robin", { user: U.noor }) })],
    ["a guest with no such invitation", null, () => ({ invitation: "f".repeat(24) })],
  ])("refuses %s", async (_case, who, extra) => {
    expect((await run(who, JOIN, { meetingroom: ROOM, externalUserName: "Robin", ...extra() })).errors).toEqual([MEETING_ERRORS.admission]);
  });

  it("lets nobody outside the team into a room's call by the call's id", async () => {
    const call = await join("demo", { meetingroom: ROOM });
    expect((await run("noor", JOIN, { videocall: call.id })).errors).toEqual([MEETING_ERRORS.wrongCall]);
    expect((await run(null, JOIN, { videocall: call.id })).errors).toEqual([MEETING_ERRORS.wrongCall]);
  });
});

const SET_INVITED = `mutation SetInvited($meetingroom: ID!, $name: String!) { setInvited(meetingroom: $meetingroom, name: $name) { id name state } }`;
const EDI_INVITED = `mutation EdiInvited($id: ID!, $state: String!) { ediInvited(id: $id, state: $state) { id name state } }`;
const GET_INVITED = `query GetInvited($meetingroom: ID!, $invitation: ID) { getInvited(meetingroom: $meetingroom, invitation: $invitation) { id name state } }`;
const ROOM_INVITED = `query GetMeetingroom($meetingroom: ID!) { getMeetingroom(meetingroom: $meetingroom) { id invited { id } } }`;

describe("guests' invitations", () => {
  const ROOM = SEED.meetingroom;
  const ask = async (who: Who, name: string) => (await run(who, SET_INVITED, { meetingroom: ROOM, name })).data?.setInvited;

  it("a request is pending under the trimmed name and reaches only the room team's members", async () => {
    const dana = pushesOf(s.pubsub, "subInvited", U.demo);
    const noor = pushesOf(s.pubsub, "subInvited", U.noor);
    const asked = await ask(null, "  Robin  ");
    expect(asked).toMatchObject({ name: "Robin", state: "pending" });
    expect((await dana()).map((i) => i.id)).toEqual([asked.id]);
    expect(await noor()).toEqual([]);
    expect((await run(null, SET_INVITED, { meetingroom: ROOM, name: "   " })).errors).toEqual([MEETING_ERRORS.guestName]);
    expect((await run(null, SET_INVITED, { meetingroom: "f".repeat(24), name: "Robin" })).errors).toEqual([MEETING_ERRORS.wrongRoom]);
  });

  it("members read every invitation of the room; anybody else only the one whose id it holds", async () => {
    const robin = await ask(null, "Robin");
    const noor = await ask("noor", "Noor");
    const all = [robin.id, noor.id].sort();
    const read = async (who: Who, invitation?: string) =>
      ((await run(who, GET_INVITED, { meetingroom: ROOM, invitation })).data.getInvited as { id: string }[]).map((i) => i.id).sort();
    expect(await read("sam")).toEqual(all);
    expect(await read(null)).toEqual([]);
    expect(await read(null, robin.id)).toEqual([robin.id]);
    // An invitation a signed-in user made is that user's alone.
    expect(await read(null, noor.id)).toEqual([]);
    expect(await read("noor", noor.id)).toEqual([noor.id]);
    expect(await read("noor")).toEqual([]);
    // Nor does the room itself list them to others.
    expect((await run(null, ROOM_INVITED, { meetingroom: ROOM })).data.getMeetingroom.invited).toEqual([]);
    expect((await run("noor", ROOM_INVITED, { meetingroom: ROOM })).data.getMeetingroom.invited).toEqual([]);
    expect((await run("alex", ROOM_INVITED, { meetingroom: ROOM })).data.getMeetingroom.invited).toHaveLength(2);
  });

  it("only signed-in members of the room's team answer, and the first answer wins", async () => {
    const robin = await ask(null, "Robin");
    for (const who of [null, "noor"] as const) {
      const r = await run(who, EDI_INVITED, { id: robin.id, state: "accepted" });
      expect(r.errors).toEqual([who ? MEETING_ERRORS.notAdmitter : "No access token"]);
    }
    expect((await run("alex", EDI_INVITED, { id: robin.id, state: "maybe" })).errors).toEqual([MEETING_ERRORS.wrongState]);
    expect((await run("alex", EDI_INVITED, { id: robin.id, state: "rejected" })).data.ediInvited.state).toBe("rejected");
    expect((await run("demo", EDI_INVITED, { id: robin.id, state: "accepted" })).data.ediInvited.state).toBe("rejected");
    expect((await run(null, JOIN, { meetingroom: ROOM, invitation: robin.id })).errors).toEqual([MEETING_ERRORS.admission]);
  });

  it("an accepted request lets the guest in", async () => {
    const robin = await ask(null, "Robin");
    await run("sam", EDI_INVITED, { id: robin.id, state: "accepted" });
    expect((await join(null, { meetingroom: ROOM, invitation: robin.id })).attendee.externalUserId).toBe("Guest Robin");
  });
});

describe("recording", () => {
  const recording = (id: string) => {
    const c = stored(id);
    return { shouldRecord: !!c.shouldRecord, startedAt: !!c.recordingStartedAt };
  };

  it("only its starter stops it; another participant who leaves just leaves", async () => {
    const call = await join("demo", { privat: SEED.privat });
    await join("alex", { privat: SEED.privat });
    expect((await run("alex", UPDATE, { videocall: call.id, shouldRecord: true })).errors).toEqual([]);
    expect((await run("demo", UPDATE, { videocall: call.id, shouldRecord: false })).errors).toEqual([MEETING_ERRORS.notStarter]);
    expect(recording(call.id)).toEqual({ shouldRecord: true, startedAt: true });
    expect((await run("demo", UPDATE, { videocall: call.id, shouldRecord: false, leave: true })).errors).toEqual([]);
    expect(stored(call.id)).toMatchObject({ shouldRecord: true, users: [U.alex] });
    expect((await run("alex", UPDATE, { videocall: call.id, shouldRecord: false })).errors).toEqual([]);
    expect(recording(call.id)).toEqual({ shouldRecord: false, startedAt: false });
  });

  it("a guest who started it stops it by its own credentials", async () => {
    const guest = await guestJoin("Robin");
    await join("demo", { meetingroom: SEED.meetingroom });
    const creds = { attendee: guest.attendee.attendeeId, joinToken: guest.attendee.joinToken };
    await run(null, UPDATE, { videocall: guest.id, shouldRecord: true, ...creds });
    expect((await run("demo", UPDATE, { videocall: guest.id, shouldRecord: false })).errors).toEqual([MEETING_ERRORS.notStarter]);
    expect((await run(null, UPDATE, { videocall: guest.id, shouldRecord: false, ...creds })).errors).toEqual([]);
    expect(recording(guest.id).shouldRecord).toBe(false);
  });

  it("the server ends it at its limit, even when its starter has left", async () => {
    await control(s.base, "meeting/recording-limit", { ms: 300 });
    const call = await join("demo", { privat: SEED.privat });
    await join("alex", { privat: SEED.privat });
    const alex = pushesOf(s.pubsub, "subVideocall", U.alex);
    await run("demo", UPDATE, { videocall: call.id, shouldRecord: true });
    await run("demo", UPDATE, { videocall: call.id, leave: true });
    expect(recording(call.id).shouldRecord).toBe(true);
    await expect.poll(() => recording(call.id), { timeout: 3000 }).toEqual({ shouldRecord: false, startedAt: false });
    expect((await alex()).at(-1)).toMatchObject({ id: call.id, shouldRecord: false, recordingStartedAt: null });
  });

  it("a recording stopped and started again gets a limit of its own", async () => {
    await control(s.base, "meeting/recording-limit", { ms: 400 });
    const call = await join("demo", { privat: SEED.privat });
    await run("demo", UPDATE, { videocall: call.id, shouldRecord: true });
    await new Promise((r) => setTimeout(r, 250));
    await run("demo", UPDATE, { videocall: call.id, shouldRecord: false });
    await run("demo", UPDATE, { videocall: call.id, shouldRecord: true });
    // The first recording's end passes without touching the second.
    await new Promise((r) => setTimeout(r, 250));
    expect(recording(call.id).shouldRecord).toBe(true);
    await expect.poll(() => recording(call.id).shouldRecord, { timeout: 3000 }).toBe(false);
  });
});

describe("captions and transcription", () => {
  const post = (path: string, body: Record<string, unknown>, jar?: Jar) =>
    fetch(`${s.base}/api/chime/${path}`, {
      method: "POST",
      headers: { "content-type": "application/json", ...(jar ? { cookie: jar.header() } : {}) },
      body: JSON.stringify(body),
    });
  const captions = () => s.store.list("Caption").map((c) => c.transcript);

  it("takes a caption from a participant of that meeting, by session or by attendee credentials", async () => {
    const call = await join("demo", { privat: SEED.privat });
    const guest = await guestJoin("Robin");
    const meetingId = call.meeting.meetingId;
    expect((await post("caption", { meetingId, transcript: "hello all", isPartial: false }, await signedIn(s.base, EMAILS.demo))).status).toBe(204);
    const creds = { attendeeId: guest.attendee.attendeeId, joinToken: guest.attendee.joinToken };
    expect((await post("caption", { meetingId: guest.meeting.meetingId, transcript: "from the guest", isPartial: false, ...creds })).status).toBe(204);
    expect(captions()).toEqual(["hello all", "from the guest"]);
  });

  it.each([
    ["a signed-in user outside the call", async (_m: string) => ({ jar: await signedIn(s.base, EMAILS.sam) })],
    ["nobody", async () => ({})],
    ["a guest of another meeting", async () => {
      const guest = await guestJoin("Robin");
      return { body: { attendeeId: guest.attendee.attendeeId, joinToken: guest.attendee.joinToken } };
    }],
    ["a wrong join token", async () => ({ body: { attendeeId: "x", joinToken: "guess" } })],
  ])("refuses a caption from %s", async (_case, make) => {
    const call = await join("demo", { privat: SEED.privat });
    const { jar, body } = (await make(call.meeting.meetingId)) as { jar?: Jar; body?: Record<string, string> };
    for (const path of ["caption", "transcription"]) {
      const res = await post(path, { meetingId: call.meeting.meetingId, transcript: "sneaky", isPartial: false, ...body }, jar);
      expect(res.status).toBe(403);
    }
    expect(captions()).toEqual([]);
    expect(stored(call.id).transcription).toBeUndefined();
  });

  it("takes captions from a signed-in user of another team by its attendee, as it is in a room's call as a guest", async () => {
    await join("demo", { meetingroom: SEED.meetingroom });
    const noor = await join("noor", { meetingroom: SEED.meetingroom, externalUserName: "Noor H" });
    const jar = await signedIn(s.base, EMAILS.noor);
    const settings = { meetingId: noor.meeting.meetingId, EngineTranscribeSettings: { PreferredLanguage: "en-US" } };
    // The account alone is not in the call.
    expect((await post("transcription", settings, jar)).status).toBe(403);
    const creds = { attendeeId: noor.attendee.attendeeId, joinToken: noor.attendee.joinToken };
    expect((await post("transcription", { ...settings, ...creds }, jar)).status).toBe(204);
    expect(stored(noor.id).transcription).toEqual(settings.EngineTranscribeSettings);
    expect((await post("caption", { meetingId: noor.meeting.meetingId, transcript: "from Noor", isPartial: false, ...creds }, jar)).status).toBe(204);
    expect(s.store.list("Caption")).toEqual([expect.objectContaining({ transcript: "from Noor", user: null, attendeeId: noor.attendee.attendeeId })]);
  });

  it("a participant asks for transcription with the engine settings", async () => {
    const call = await join("demo", { privat: SEED.privat });
    const settings = { IdentifyLanguage: true, PreferredLanguage: "en-US" };
    const res = await post("transcription", { meetingId: call.meeting.meetingId, EngineTranscribeSettings: settings }, await signedIn(s.base, EMAILS.demo));
    expect(res.status).toBe(204);
    expect(stored(call.id).transcription).toEqual(settings);
  });
});

// --- the meeting socket -------------------------------------------------------------------------------------------

type Msg = { type: string; [k: string]: any };

/** A browser's session on the meeting socket: joins with the attendee's credentials and keeps what it hears. */
function session(call: { meeting: { meetingId: string; mediaPlacement: { signalingUrl: string } } }, attendee: { attendeeId: string; joinToken: string }) {
  const ws = new WebSocket(call.meeting.mediaPlacement.signalingUrl);
  const heard: Msg[] = [];
  let closeCode: number | undefined;
  ws.on("open", () => ws.send(JSON.stringify({ type: "join", meetingId: call.meeting.meetingId, ...attendee })));
  ws.on("message", (d) => heard.push(JSON.parse(String(d))));
  ws.on("close", (code) => (closeCode = code));
  const until = async (pred: (m: Msg) => boolean, timeoutMs = 2000) => {
    for (let i = 0; i < timeoutMs / 10; i++) {
      const m = heard.find(pred);
      if (m) return m;
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error(`not heard; got ${JSON.stringify(heard)}`);
  };
  /** Microphone audio, in 100 ms frames as the client sends it. */
  const sendAudio = (pcm: Uint8Array) => {
    for (let i = 0; i < pcm.length; i += 3200) ws.send(pcm.subarray(i, i + 3200), { binary: true });
  };
  return { ws, heard, until, closeCode: () => closeCode, send: (m: Msg) => ws.send(JSON.stringify(m)), sendAudio };
}

const presenceOf = (attendeeId: string, present = true) => (m: Msg) => m.type === "presence" && m.attendeeId === attendeeId && m.present === present;

describe("the meeting socket", () => {
  it("lets two participants see each other come, mute, show their camera and go", async () => {
    const a = await join("demo", { privat: SEED.privat });
    const b = await join("alex", { privat: SEED.privat });
    const one = session(a, a.attendee);
    await one.until((m) => m.type === "started");
    const two = session(b, b.attendee);
    await two.until(presenceOf(a.attendee.attendeeId));
    await one.until(presenceOf(b.attendee.attendeeId));
    // A participant's own microphone level reaches everyone, itself included, clamped; muted, it is dropped.
    two.send({ type: "level", volume: 0.4 });
    two.send({ type: "level", volume: 7 });
    await one.until((m) => m.type === "volume" && m.attendeeId === b.attendee.attendeeId && m.volume === 0.4 && m.muted === false);
    await two.until((m) => m.type === "volume" && m.attendeeId === b.attendee.attendeeId && m.volume === 0.4);
    await one.until((m) => m.type === "volume" && m.attendeeId === b.attendee.attendeeId && m.volume === 1);
    two.send({ type: "mute", muted: true });
    two.send({ type: "level", volume: 0.9 });
    two.send({ type: "video", on: true });
    await one.until((m) => m.type === "volume" && m.attendeeId === b.attendee.attendeeId && m.muted === true);
    await one.until((m) => m.type === "tile" && m.attendeeId === b.attendee.attendeeId && m.externalUserId === U.alex);
    expect(one.heard.some((m) => m.type === "volume" && m.volume === 0.9)).toBe(false);
    two.send({ type: "leave" });
    await one.until((m) => m.type === "tileRemoved" && m.attendeeId === b.attendee.attendeeId);
    await one.until(presenceOf(b.attendee.attendeeId, false));
    one.ws.close();
  });

  it("refuses a wrong join token with a stop", async () => {
    const a = await join("demo", { privat: SEED.privat });
    const intruder = session(a, { attendeeId: a.attendee.attendeeId, joinToken: "guess" });
    await intruder.until((m) => m.type === "stopped");
    await expect.poll(intruder.closeCode).toBe(MEETING_STOPPED);
  });

  it("brings in the recording bot while the call records", async () => {
    const a = await join("demo", { privat: SEED.privat });
    const one = session(a, a.attendee);
    await one.until((m) => m.type === "started");
    await run("demo", UPDATE, { videocall: a.id, shouldRecord: true });
    const bot = await one.until((m) => m.type === "presence" && isRecordingBot(m.externalUserId) && m.present);
    await run("demo", UPDATE, { videocall: a.id, shouldRecord: false });
    await one.until(presenceOf(bot.attendeeId, false));
    one.ws.close();
  });

  it("is driven by tests: captions, levels, drops that reconnect and stops for good", async () => {
    const a = await join("demo", { privat: SEED.privat });
    const one = session(a, a.attendee);
    await one.until((m) => m.type === "started");
    await control(s.base, "meeting/transcript", { videocall: a.id, text: "hello there", resultId: "r1", partial: true });
    await one.until((m) => m.type === "transcript" && m.results[0].resultId === "r1" && m.results[0].isPartial);
    const { attendeeId } = await control(s.base, "meeting/presence", { videocall: a.id, externalUserId: U.sam, present: true });
    await control(s.base, "meeting/volume", { videocall: a.id, attendeeId, volume: 0.6 });
    await one.until((m) => m.type === "volume" && m.attendeeId === attendeeId && m.volume === 0.6);

    expect((await control(s.base, "meeting/drop", { videocall: a.id })).dropped).toBe(1);
    await expect.poll(one.closeCode).toBe(1006);
    const again = session(a, a.attendee);
    await again.until((m) => m.type === "started");
    // The newcomer hears who is already there.
    await again.until(presenceOf(attendeeId));

    expect((await control(s.base, "meeting/stop", { videocall: a.id, attendeeId: a.attendee.attendeeId })).stopped).toBe(1);
    await again.until((m) => m.type === "stopped");
    await expect.poll(again.closeCode).toBe(MEETING_STOPPED);
  });

  describe("captions of what participants say", () => {
    const transcribe = async (meetingId: string) => {
      const res = await fetch(`${s.base}/api/chime/transcription`, {
        method: "POST",
        headers: { "content-type": "application/json", cookie: (await signedIn(s.base, EMAILS.alex)).header() },
        body: JSON.stringify({ meetingId, EngineTranscribeSettings: { PreferredLanguage: "en-US" } }),
      });
      expect(res.status).toBe(204);
    };
    const hearing = async (callId: string, attendeeId: string) => {
      const { meetings } = await control(s.base, `meeting?videocall=${callId}`);
      return (Object.values(meetings)[0] as { attendeeId: string; heard: boolean }[]).find((p) => p.attendeeId === attendeeId)?.heard;
    };
    const caption = (m: Msg) => m.type === "transcript" && m.results[0].alternatives[0].items?.length;
    /** Dana and Alex, each on the meeting socket and seeing the other. */
    const twoInCall = async () => {
      const a = await join("demo", { privat: SEED.privat });
      const b = await join("alex", { privat: SEED.privat });
      const one = session(a, a.attendee);
      const two = session(b, b.attendee);
      await one.until(presenceOf(b.attendee.attendeeId));
      return { a, b, one, two };
    };

    it("takes no audio before the meeting is transcribed, nor while the speaker is muted", async () => {
      const { a, b, one, two } = await twoInCall();
      // A later message on the same socket tells when the audio before it was handled.
      const handled = async (on: boolean) => {
        one.send({ type: "video", on });
        await two.until((m) => m.type === (on ? "tile" : "tileRemoved") && m.attendeeId === a.attendee.attendeeId);
        two.heard.length = 0;
      };
      one.sendAudio(new Uint8Array(6400));
      await handled(true);
      expect(await hearing(a.id, a.attendee.attendeeId)).toBe(false);
      one.send({ type: "mute", muted: true });
      await transcribe(a.meeting.meetingId);
      await one.until((m) => m.type === "transcription" && m.on === true);
      one.sendAudio(new Uint8Array(6400));
      await handled(false);
      expect(await hearing(a.id, a.attendee.attendeeId)).toBe(false);
      one.send({ type: "mute", muted: false });
      one.sendAudio(new Uint8Array(6400));
      await handled(true);
      expect(await hearing(a.id, a.attendee.attendeeId)).toBe(true);
      // Whoever joins later learns that the meeting is transcribed.
      two.ws.close();
      const again = session(b, b.attendee);
      await again.until((m) => m.type === "transcription" && m.on === true);
      one.ws.close();
      again.ws.close();
    });

    it("hears a participant's spoken sentence and gives everyone its words, partial then final, as that speaker's", async () => {
      const { a, one, two } = await twoInCall();
      await transcribe(a.meeting.meetingId);
      await one.until((m) => m.type === "transcription" && m.on === true);
      // The recogniser ends an utterance after half a second of quiet; two seconds of quiet after it close the sentence.
      const sentence = "we need more time for the project";
      one.sendAudio(speak(sentence));
      one.sendAudio(new Uint8Array(32000));
      // The recogniser runs in real time on a shared machine.
      await two.until((m) => caption(m) && m.results[0].isPartial, 60_000);
      one.sendAudio(new Uint8Array(2 * 32000));
      const final = await two.until((m) => caption(m) && !m.results[0].isPartial, 30_000);
      expect(final.results[0].alternatives[0].transcript).toBe(sentence);
      expect(final.results[0].alternatives[0].items).toEqual(
        sentence.split(" ").map((content) => ({ content, attendee: { attendeeId: a.attendee.attendeeId, externalUserId: U.demo } })),
      );
      const partials = two.heard.filter((m) => caption(m) && m.results[0].isPartial);
      expect(partials.length).toBeGreaterThan(0);
      expect(partials.every((m) => m.results[0].resultId === final.results[0].resultId)).toBe(true);
      // The speaker sees its own captions too, as the meeting service sends them to everyone.
      await one.until((m) => caption(m) && !m.results[0].isPartial);

      // Muting ends the open sentence: what was said so far goes final under a new id.
      one.sendAudio(speak("the weather is nice today"));
      one.send({ type: "mute", muted: true });
      const second = await two.until((m) => caption(m) && !m.results[0].isPartial && m.results[0].resultId !== final.results[0].resultId, 60_000);
      expect(second.results[0].alternatives[0].transcript).toBe("the weather is nice today");
      one.ws.close();
      two.ws.close();
    }, 120_000);
  });
});
