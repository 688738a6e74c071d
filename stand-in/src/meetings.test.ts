import { describe, expect, it } from "vitest";
import { WebSocket } from "ws";
import { guestExternalId, MEETING_ERRORS, MEETING_STOPPED } from "./meetings.ts";
import { SEED } from "./seed.ts";
import { control, gql, Jar, signedIn, useStandIn } from "./testing.ts";

// The client's own rule, loaded by path: the server's guest ids must never pass it.
const sdk = new URL("../../web/src/utils/meeting-sdk/index.ts", import.meta.url).pathname;
const { isRecordingBot } = (await import(/* @vite-ignore */ sdk)) as { isRecordingBot: (id: string) => boolean };

const s = useStandIn();
const U = SEED.users;

const CALL = "id users { id } finishedAt shouldRecord recordingStartedAt meeting { meetingId mediaRegion mediaPlacement { signalingUrl } } attendee { attendeeId joinToken externalUserId }";
const JOIN = `mutation JoinVideocall($privat: ID, $project: ID, $meetingroom: ID, $videocall: ID, $externalUserName: String) {
  joinVideocall(privat: $privat, project: $project, meetingroom: $meetingroom, videocall: $videocall, externalUserName: $externalUserName) { ${CALL} }
}`;
const UPDATE = `mutation UpdateVideocall($videocall: ID!, $shouldRecord: Boolean, $generateReport: Boolean, $leave: Boolean, $userId: ID, $attendee: ID, $joinToken: String) {
  updateVideocall(videocall: $videocall, shouldRecord: $shouldRecord, generateReport: $generateReport, leave: $leave, userId: $userId, attendee: $attendee, joinToken: $joinToken) { ${CALL} }
}`;
const LEAVE = `mutation LeaveVideocall($videocall: ID!) { leaveVideocall(videocall: $videocall) { ${CALL} } }`;
const GET_CALLS = `query GetVideocalls { getVideocalls { ${CALL} } }`;

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test" } as const;
type Who = keyof typeof EMAILS | null;

async function run(who: Who | Jar, query: string, variables?: Record<string, unknown>) {
  const jar = who instanceof Jar ? who : who ? await signedIn(s.base, EMAILS[who]) : null;
  const r = await gql(s.base, jar, query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const join = async (who: Who, variables: Record<string, unknown>) => (await run(who, JOIN, variables)).data?.joinVideocall;
const stored = (id: string) => s.store.get("Videocall", id)!;
const admitGuest = (name: string) =>
  s.store.put("Invited", { meetingroom: SEED.meetingroom, name, state: "accepted", createdAt: new Date().toISOString() });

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
    ["a guest without a name", null, { meetingroom: SEED.meetingroom, externalUserName: "  " }, MEETING_ERRORS.guestName],
    ["a guest nobody let in", null, { meetingroom: SEED.meetingroom, externalUserName: "Robin" }, MEETING_ERRORS.admission],
    ["a guest by a call's id", null, { videocall: "nope" }, MEETING_ERRORS.wrongCall],
  ])("refuses %s", async (_case, who, variables, error) => {
    expect((await run(who as Who, JOIN, variables)).errors).toEqual([error]);
  });

  it("lets an admitted guest into the room's call as a guest", async () => {
    admitGuest("Robin");
    const call = await join(null, { meetingroom: SEED.meetingroom, externalUserName: " Robin " });
    expect(call.attendee.externalUserId).toBe("Guest Robin");
    expect(call.users).toEqual([]);
    expect(s.store.get("Meetingroom", SEED.meetingroom)!.videocall).toBe(call.id);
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
    admitGuest("Robin");
    const guest = await join(null, { meetingroom: SEED.meetingroom, externalUserName: "Robin" });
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
    admitGuest("Robin");
    const call = await join(null, { meetingroom: SEED.meetingroom, externalUserName: "Robin" });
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
  const until = async (pred: (m: Msg) => boolean) => {
    for (let i = 0; i < 200; i++) {
      const m = heard.find(pred);
      if (m) return m;
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error(`not heard; got ${JSON.stringify(heard)}`);
  };
  return { ws, heard, until, closeCode: () => closeCode, send: (m: Msg) => ws.send(JSON.stringify(m)) };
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
    two.send({ type: "mute", muted: true });
    two.send({ type: "video", on: true });
    await one.until((m) => m.type === "volume" && m.attendeeId === b.attendee.attendeeId && m.muted === true);
    await one.until((m) => m.type === "tile" && m.attendeeId === b.attendee.attendeeId && m.externalUserId === U.alex);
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
});
