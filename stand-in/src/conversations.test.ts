import { describe, expect, it } from "vitest";
import { CONVERSATION_ERRORS } from "./conversations.ts";
import { INVITES_PER_HOUR, TEAM_ERRORS } from "./teams.ts";
import { SEED } from "./seed.ts";
import { BRAIN_USER_ID } from "./brain.ts";
import { control, gql, pushesOf, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;

const GET_MESSAGES = `query GetMessages($project: ID, $task: ID, $privat: ID, $meetingroom: ID, $before: ID) {
  getMessages(project: $project, task: $task, privat: $privat, meetingroom: $meetingroom, before: $before) { id body createdAt }
}`;
const SET_MESSAGE = `mutation SetMessage($id: ID, $body: String, $project: ID, $task: ID, $privat: ID, $meetingroom: ID, $parentId: ID) {
  setMessage(id: $id, body: $body, project: $project, task: $task, privat: $privat, meetingroom: $meetingroom, parentId: $parentId) { id }
}`;
const SET_TYPED = `mutation SetTyped($privat: ID, $body: String, $type: String) { setMessage(privat: $privat, body: $body, type: $type) { id type } }`;
const LAST_VIEWED = `mutation LastViewed($project: ID, $task: ID, $privat: ID, $meetingroom: ID) {
  lastViewed(project: $project, task: $task, privat: $privat, meetingroom: $meetingroom)
}`;
const EDI_MESSAGE = "mutation EdiMessage($id: ID!, $body: String) { ediMessage(id: $id, body: $body) { id body } }";
const DEL_MESSAGE = "mutation DelMessage($id: ID!) { delMessage(id: $id) { id } }";
const SET_PRIVAT = "mutation SetPrivat($text: String, $email: String, $id: ID) { setPrivat(text: $text, email: $email, id: $id) { id name users { id } } }";
const SET_FILE = `mutation SetFile($name: String!, $code: String!, $type: String!, $size: Float!, $location: String!, $privat: ID, $task: ID) {
  setFile(name: $name, code: $code, type: $type, size: $size, location: $location, privat: $privat, task: $task) { id }
}`;
const GET_PRIVATS = "query GetPrivats { getPrivats { id name unread } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test", priya: "priya@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const byText = (text: string) => s.store.list("Message", (m) => String(m.body).includes(text))[0]!;
const notice = (type: string) => s.store.list("Message", (m) => m.type === type && m.author === U.alex)[0]!;
const marketingTask = () => s.store.list("Task", (t) => t.name === "Plan the launch post")[0]!.id;
const otherTeamsRoom = () =>
  s.store.put("Meetingroom", { id: "5eedroom00000000000000ff", name: "Labs sync", author: U.alex, team: SEED.secondTeam, createdAt: "2024-01-01T00:00:00.000Z" }).id;

const messagePushes = (userId: string) => pushesOf(s.pubsub, "subMessage", userId);

describe("refused conversation operations", () => {
  // Sam is not in Dana and Alex's private conversation; Alex is not a member of Marketing; Sam is not in the second team.
  const cases: [string, Who, () => [string, Record<string, unknown>], string][] = [
    ["getMessages of a private conversation the caller is not in", "sam", () => [GET_MESSAGES, { privat: SEED.privat }], CONVERSATION_ERRORS.wrongConversation],
    ["getMessages of a space of which the caller is no member", "alex", () => [GET_MESSAGES, { project: S.marketing }], CONVERSATION_ERRORS.wrongConversation],
    ["getMessages of a task in a space of which the caller is no member", "alex", () => [GET_MESSAGES, { task: marketingTask() }], CONVERSATION_ERRORS.wrongConversation],
    ["getMessages of another team's meeting room", "sam", () => [GET_MESSAGES, { meetingroom: otherTeamsRoom() }], CONVERSATION_ERRORS.wrongConversation],
    ["getMessages of no conversation", "demo", () => [GET_MESSAGES, {}], CONVERSATION_ERRORS.noConversation],
    ["getMessages of a conversation that does not exist", "demo", () => [GET_MESSAGES, { privat: "5eed0000000000000000dead" }], CONVERSATION_ERRORS.wrongConversation],
    ["getMessages naming two conversations", "alex", () => [GET_MESSAGES, { project: S.engineering, privat: SEED.privat }], CONVERSATION_ERRORS.oneConversation],
    ["getMessages with a cursor from another conversation", "demo", () => [GET_MESSAGES, { privat: SEED.privat, before: byText("Morning all").id }], CONVERSATION_ERRORS.wrongMessage],
    ["setMessage into a private conversation the caller is not in", "sam", () => [SET_MESSAGE, { privat: SEED.privat, body: "Hi" }], CONVERSATION_ERRORS.wrongConversation],
    ["setMessage into a space of which the caller is no member", "alex", () => [SET_MESSAGE, { project: S.marketing, body: "Hi" }], CONVERSATION_ERRORS.wrongConversation],
    ["setMessage into a task chat of a space of which the caller is no member", "alex", () => [SET_MESSAGE, { task: marketingTask(), body: "Hi" }], CONVERSATION_ERRORS.wrongConversation],
    ["setMessage into another team's meeting room", "sam", () => [SET_MESSAGE, { meetingroom: otherTeamsRoom(), body: "Hi" }], CONVERSATION_ERRORS.wrongConversation],
    // The member's own space must not carry the message into a conversation the caller is not in.
    ["setMessage naming one's own space and someone else's private conversation", "sam", () =>
      [SET_MESSAGE, { project: S.engineering, privat: SEED.privat, body: "Hi" }], CONVERSATION_ERRORS.wrongConversation],
    ["setMessage naming two conversations of the caller's", "sam", () =>
      [SET_MESSAGE, { project: S.engineering, privat: SEED.privatSam, body: "Hi" }], CONVERSATION_ERRORS.oneConversation],
    ["setMessage answering a message of another conversation", "demo", () =>
      [SET_MESSAGE, { privat: SEED.privat, parentId: byText("Morning all").id, body: "Hi" }], CONVERSATION_ERRORS.wrongParent],
    ["setMessage with an id already taken", "alex", () => [SET_MESSAGE, { id: byText("Morning all").id, privat: SEED.privat, body: "Mine now" }], CONVERSATION_ERRORS.idTaken],
    ["lastViewed of a private conversation the caller is not in", "sam", () => [LAST_VIEWED, { privat: SEED.privat }], CONVERSATION_ERRORS.wrongConversation],
    ["lastViewed of a space of which the caller is no member", "alex", () => [LAST_VIEWED, { project: S.marketing }], CONVERSATION_ERRORS.wrongConversation],
    ["lastViewed of a task in a space of which the caller is no member", "alex", () => [LAST_VIEWED, { task: marketingTask() }], CONVERSATION_ERRORS.wrongConversation],
    ["lastViewed of another team's meeting room", "sam", () => [LAST_VIEWED, { meetingroom: otherTeamsRoom() }], CONVERSATION_ERRORS.wrongConversation],
    ["lastViewed of no conversation", "demo", () => [LAST_VIEWED, {}], CONVERSATION_ERRORS.noConversation],
    ["ediMessage of someone else's message", "demo", () => [EDI_MESSAGE, { id: byText("Morning all").id, body: "Edited" }], CONVERSATION_ERRORS.wrongMessage],
    ["ediMessage of one's message in a space one has left", "sam", () => {
      s.store.put("Project", { id: S.engineering, users: [U.demo, U.alex, U.priya] });
      return [EDI_MESSAGE, { id: byText("New board mock-ups").id, body: "Edited" }];
    }, CONVERSATION_ERRORS.wrongMessage],
    ["delMessage of someone else's message", "demo", () => [DEL_MESSAGE, { id: byText("Morning all").id }], CONVERSATION_ERRORS.wrongMessage],
    ["delMessage of one's message in a space one has left", "sam", () => {
      s.store.put("Project", { id: S.engineering, users: [U.demo, U.alex, U.priya] });
      return [DEL_MESSAGE, { id: byText("New board mock-ups").id }];
    }, CONVERSATION_ERRORS.wrongMessage],
    // Notices the server wrote under a member's name are not the member's to change.
    ["ediMessage of one's own activity notice", "alex", () => [EDI_MESSAGE, { id: notice("Activity").id, body: "moved this task to Done" }], CONVERSATION_ERRORS.wrongMessage],
    ["delMessage of one's own activity notice", "alex", () => [DEL_MESSAGE, { id: notice("Activity").id }], CONVERSATION_ERRORS.wrongMessage],
    ["ediMessage of one's own hidden notice", "alex", () => [EDI_MESSAGE, { id: notice("mentioned").id, body: "Hi" }], CONVERSATION_ERRORS.wrongMessage],
    ["delMessage of one's own hidden notice", "alex", () => [DEL_MESSAGE, { id: notice("mentioned").id }], CONVERSATION_ERRORS.wrongMessage],
    ...["ai", "Activity", "videoactivity", "user", "recording"].map((type): [string, Who, () => [string, Record<string, unknown>], string] =>
      [`setMessage of the server's own kind ${type}`, "demo", () => [SET_TYPED, { privat: SEED.privat, body: "Hi", type }], CONVERSATION_ERRORS.wrongType]),
    ["setPrivat with oneself", "demo", () => [SET_PRIVAT, { email: EMAILS.demo }], CONVERSATION_ERRORS.noUser],
    ["setPrivat with someone outside the caller's team", "demo", () => [SET_PRIVAT, { id: U.noor, text: "Hi" }], CONVERSATION_ERRORS.noUser],
    ["setPrivat with oneself by id", "demo", () => [SET_PRIVAT, { id: U.demo, text: "Hi" }], CONVERSATION_ERRORS.noUser],
    ["setPrivat naming a member and an address", "demo", () => [SET_PRIVAT, { id: U.alex, email: "new@example.com" }], CONVERSATION_ERRORS.noRecipient],
    ["setPrivat naming nobody", "demo", () => [SET_PRIVAT, { email: "  ", text: "Hi" }], CONVERSATION_ERRORS.noRecipient],
    ["setFile into a private conversation the caller is not in", "sam", () =>
      [SET_FILE, { name: "a.txt", code: "c", type: "text/plain", size: 1, location: "x/a.txt", privat: SEED.privat }], CONVERSATION_ERRORS.wrongConversation],
    ["setFile into a task chat of a space of which the caller is no member", "alex", () =>
      [SET_FILE, { name: "a.txt", code: "c", type: "text/plain", size: 1, location: "x/a.txt", task: marketingTask() }], CONVERSATION_ERRORS.wrongConversation],
  ];

  it.each(cases)("%s", async (_name, who, build, error) => {
    const [query, variables] = build();
    const kept = () => JSON.stringify([s.store.list("Message"), s.store.list("Privat"), s.store.list("File"), [...s.store.views]]);
    const seeded = kept();
    const pushes = messagePushes(U.demo);
    const r = await as(who, query, variables);
    expect(r.errors).toEqual([error]);
    // Nothing changed, nothing was read as seen, and nobody heard of anything.
    expect(kept()).toBe(seeded);
    expect(await pushes()).toEqual([]);
  });
});

describe("message history", () => {
  it("pages newest first by a cursor, so messages deleted between pages shift nothing", async () => {
    const first = (await as("demo", GET_MESSAGES, { privat: SEED.privat })).data.getMessages as { id: string; createdAt: string }[];
    expect(first).toHaveLength(20);
    expect(first.map((m) => m.createdAt)).toEqual(first.map((m) => m.createdAt).sort().reverse());

    // Alex deletes three of his messages that the client already holds.
    const alexs = first.filter((m) => s.store.get("Message", m.id)!.author === U.alex).slice(0, 3);
    for (const m of alexs) expect((await as("alex", DEL_MESSAGE, { id: m.id })).errors).toEqual([]);

    const oldest = first[first.length - 1];
    const second = (await as("demo", GET_MESSAGES, { privat: SEED.privat, before: oldest.id })).data.getMessages as { id: string; createdAt: string }[];
    const older = s.store.list("Message", (m) => m.privat === SEED.privat && !m.deletedAt && m.createdAt < oldest.createdAt);
    expect(second.map((m) => m.id).sort()).toEqual(older.map((m) => m.id).sort());
    expect(second).toHaveLength(6);
    // The newest page without a cursor no longer lists the deleted ones.
    const again = (await as("demo", GET_MESSAGES, { privat: SEED.privat })).data.getMessages as { id: string }[];
    expect(again.map((m) => m.id)).not.toContain(alexs[0].id);
  });

  it("takes a deleted message as cursor, and an exhausted history answers an empty page", async () => {
    const first = (await as("demo", GET_MESSAGES, { privat: SEED.privat })).data.getMessages as { id: string }[];
    const oldest = first[19];
    s.store.put("Message", { id: oldest.id, deletedAt: new Date().toISOString() });
    const second = (await as("demo", GET_MESSAGES, { privat: SEED.privat, before: oldest.id })).data.getMessages as { id: string }[];
    expect(second).toHaveLength(6);
    const last = (await as("demo", GET_MESSAGES, { privat: SEED.privat, before: second[5].id })).data.getMessages;
    expect(last).toEqual([]);
  });

  it("keeps a conversation's title as the text it was given", async () => {
    const title = `<img src=x onerror="alert(1)"> & <b>Launch</b>`;
    s.store.put("Privat", { id: SEED.privatSam, name: title });
    const privats = (await as("demo", GET_PRIVATS)).data.getPrivats as { id: string; name: string }[];
    expect(privats.find((p) => p.id === SEED.privatSam)?.name).toBe(title);
  });
});

describe("read marks and unread counts", () => {
  it("counts others' messages since the last view, leaving out notices; a read mark clears it for the caller only", async () => {
    const unreadOf = async (who: Who) =>
      ((await as(who, GET_PRIVATS)).data.getPrivats as { id: string; unread: number }[]).find((p) => p.id === SEED.privatSam)!.unread;
    // Sam's last message and his reaction notice came after Dana's last view: only the message counts.
    expect(await unreadOf("demo")).toBe(1);
    expect((await as("demo", LAST_VIEWED, { privat: SEED.privatSam })).data.lastViewed).toBe(true);
    expect(await unreadOf("demo")).toBe(0);
    expect((await as("demo", SET_MESSAGE, { privat: SEED.privatSam, body: "Done?" })).errors).toEqual([]);
    expect(await unreadOf("sam")).toBe(1);
  });

  it("stores a message in the one conversation named and pushes it to that conversation's members", async () => {
    const alex = messagePushes(U.alex);
    const sam = messagePushes(U.sam);
    const r = await as("demo", SET_MESSAGE, { id: "ckmsg00000000000000000abc", privat: SEED.privat, body: "Hello" });
    expect(r.data.setMessage.id).toBe("ckmsg00000000000000000abc");
    const stored = s.store.get("Message", "ckmsg00000000000000000abc")!;
    expect([stored.privat, stored.project, stored.task, stored.meetingroom]).toEqual([SEED.privat, null, null, null]);
    expect(await alex()).toHaveLength(1);
    expect(await sam()).toEqual([]);
  });
});

describe("message kinds and edits", () => {
  it.each(["text", "file"])("takes a %s message from a client", async (type) => {
    const r = await as("demo", SET_TYPED, { privat: SEED.privat, body: "Hi", type });
    expect(r.errors).toEqual([]);
    expect(r.data.setMessage.type).toBe(type);
  });

  it("keeps the mentions an edit sends, and the old ones when it sends none", async () => {
    const EDIT = `mutation E($id: ID!, $body: String, $entities: [EntityInput]) { ediMessage(id: $id, body: $body, entities: $entities) { body entities { type idMention start end label } } }`;
    const mention = { type: "user", idMention: U.alex, start: 0, end: 12, label: "Alex Morgan" };
    const sent = await as("demo", `mutation S($privat: ID, $body: String, $entities: [EntityInput]) { setMessage(privat: $privat, body: $body, entities: $entities) { id } }`,
      { privat: SEED.privat, body: "@Alex Morgan hi", entities: [mention] });
    const id = sent.data.setMessage.id;
    const moved = { ...mention, start: 4, end: 16 };
    const edited = await as("demo", EDIT, { id, body: "Hi, @Alex Morgan", entities: [moved] });
    expect(edited.data.ediMessage.entities).toEqual([moved]);
    const plain = await as("demo", EDIT, { id, body: "Hi, @Alex Morgan!" });
    expect(plain.data.ediMessage.entities).toEqual([moved]);
  });
});

describe("mentions", () => {
  const SEND = `mutation S($project: ID, $privat: ID, $body: String, $entities: [EntityInput]) {
    setMessage(project: $project, privat: $privat, body: $body, entities: $entities) { id } }`;
  const user = (id: string) => ({ type: "user", idMention: id, start: 0, end: 5, label: "Someone" });
  // Dana's mentions only: the seed holds one of Alex's.
  const mentionsOf = (userId: string) => s.store.list("Notification", (n) => n.user === userId && n.type === "mentions" && n.author === U.demo);

  it("notifies each member named once, live, and nobody else", async () => {
    const pushed = pushesOf(s.pubsub, "subNotification", U.alex);
    const r = await as("demo", SEND, {
      project: S.engineering,
      body: "@Alex @Alex @Dana @Task",
      entities: [user(U.alex), user(U.alex), user(U.demo), { type: "task", idMention: U.sam, start: 0, end: 5, label: "Task" }],
    });
    expect(r.errors).toEqual([]);
    const [n, ...more] = mentionsOf(U.alex);
    expect(more).toEqual([]);
    expect(n).toMatchObject({ author: U.demo, project: S.engineering, read: false, description: expect.stringMatching(/^Mentioned you/) });
    expect((await pushed()).map((p) => p.id)).toEqual([n.id]);
    // The author naming themselves, and a task mention carrying a member's id, notify no one.
    expect(mentionsOf(U.demo)).toEqual([]);
    expect(mentionsOf(U.sam)).toEqual([]);
  });

  it("does not notify someone outside the conversation", async () => {
    // Sam is not in Dana and Alex's private conversation.
    await as("demo", SEND, { privat: SEED.privat, body: "@Sam", entities: [user(U.sam)] });
    expect(mentionsOf(U.sam)).toEqual([]);
  });
});

describe("reactions", () => {
  const SET = `mutation R($messageId: ID!, $emoji: String!) { setReaction(messageId: $messageId, emoji: $emoji) { id emoji user { id } message { id } } }`;
  const DEL = `mutation D($id: ID!) { delReaction(id: $id) { id } }`;
  const REACTIONS = `query M($privat: ID) { getMessages(privat: $privat) { id reactions { id emoji user { id } } } }`;
  // The newest message of Dana and Alex's private conversation, which Sam is not in.
  const morning = () => s.store.list("Message", (m) => m.privat === SEED.privat).sort((a, b) => String(b.createdAt).localeCompare(String(a.createdAt)))[0]!.id;
  const reactionsOn = async (who: Who, id: string) =>
    (await as(who, REACTIONS, { privat: SEED.privat })).data.getMessages.find((m: { id: string }) => m.id === id).reactions;

  it("adds a member's reaction once per emoji, pushes it to the conversation, and takes back only one's own", async () => {
    const pushed = pushesOf(s.pubsub, "subReaction", U.alex);
    const first = await as("demo", SET, { messageId: morning(), emoji: "👍" });
    expect(first.errors).toEqual([]);
    expect(first.data.setReaction).toMatchObject({ emoji: "👍", user: { id: U.demo }, message: { id: morning() } });
    const again = await as("demo", SET, { messageId: morning(), emoji: "👍" });
    expect(again.data.setReaction.id).toBe(first.data.setReaction.id);
    expect((await pushed()).map((r) => r.id)).toEqual([first.data.setReaction.id]);

    const alex = await as("alex", SET, { messageId: morning(), emoji: "👍" });
    expect((await reactionsOn("alex", morning())).map((r: { emoji: string }) => r.emoji)).toEqual(["👍", "👍"]);
    expect((await as("alex", DEL, { id: first.data.setReaction.id })).errors).toEqual([CONVERSATION_ERRORS.wrongReaction]);
    // Taking one back reaches the other member's screen too, marked deleted; Sam is not in the conversation.
    const removal = pushesOf(s.pubsub, "subReaction", U.alex);
    const outsider = pushesOf(s.pubsub, "subReaction", U.sam);
    expect((await as("demo", DEL, { id: first.data.setReaction.id })).errors).toEqual([]);
    expect((await removal()).map((r) => [r.id, !!r.deletedAt])).toEqual([[first.data.setReaction.id, true]]);
    expect(await outsider()).toEqual([]);
    expect((await reactionsOn("demo", morning())).map((r: { id: string }) => r.id)).toEqual([alex.data.setReaction.id]);
  });

  it.each<[string, Who, () => Record<string, unknown>, string]>([
    ["a message of a conversation the caller is not in", "sam", () => ({ messageId: morning(), emoji: "👍" }), CONVERSATION_ERRORS.wrongMessage],
    ["an unknown message", "demo", () => ({ messageId: "5eed000000000000000fffff", emoji: "👍" }), CONVERSATION_ERRORS.wrongMessage],
    ["a blank emoji", "demo", () => ({ messageId: morning(), emoji: " " }), CONVERSATION_ERRORS.wrongReaction],
  ])("refuses a reaction on %s", async (_name, who, vars, error) => {
    const r = await as(who, SET, vars());
    expect(r.errors).toEqual([error]);
    expect(s.store.list("Reaction", (x) => x.message === vars().messageId && x.emoji === vars().emoji)).toEqual([]);
  });
});

describe("private conversations", () => {
  const GET_PRIVATS_FULL = "query GetPrivats { getPrivats { id name users { id } } }";
  const team = () => s.store.get("Team", SEED.team)!;
  const invites = () => s.store.mailbox.filter((m) => m.kind === "invite");
  const bodiesIn = (privat: string) => s.store.list("Message", (m) => m.privat === privat).map((m) => m.body);

  it("with a member: creates the conversation once, posts each text, and each side sees it named after the other", async () => {
    const pushed = pushesOf(s.pubsub, "subPrivat", U.priya);
    const first = await as("demo", SET_PRIVAT, { id: U.priya, text: "Launch copy?" });
    expect(first.errors).toEqual([]);
    const id = first.data.setPrivat.id;
    expect(first.data.setPrivat).toMatchObject({ name: "Priya Patel", users: [{ id: U.demo }, { id: U.priya }] });
    expect((await pushed()).map((p) => p.id)).toContain(id);

    const again = await as("demo", SET_PRIVAT, { id: U.priya, text: "" });
    expect(again.data.setPrivat.id).toBe(id);
    expect(bodiesIn(id)).toEqual(["Launch copy?"]);

    const hers = (await as("priya", GET_PRIVATS_FULL)).data.getPrivats.find((p: { id: string }) => p.id === id);
    expect(hers.name).toBe("Dana Demo");
    // An address of someone already in the team reaches the same conversation without an invitation.
    const byMail = await as("priya", SET_PRIVAT, { email: " DEMO@tessarune.test ", text: "Yes" });
    expect(byMail.data.setPrivat.id).toBe(id);
    expect(bodiesIn(id).sort()).toEqual(["Launch copy?", "Yes"]);
    expect(invites()).toEqual([]);
  });

  it("with a new address: invites it into the team and mails it the message, everything it carries escaped", async () => {
    const address = "o'neil&co@example.com";
    const text = `<img src=x onerror="alert(1)"> & see`;
    const r = await as("demo", SET_PRIVAT, { email: address, text });
    expect(r.errors).toEqual([]);
    const invited = s.store.userByEmail(address)!;
    expect(team().invited).toContain(invited.id);
    expect(r.data.setPrivat.users).toEqual([{ id: U.demo }, { id: invited.id }]);
    expect(bodiesIn(r.data.setPrivat.id)).toEqual([text]);

    const [mail] = invites();
    expect(mail).toMatchObject({ to: address, from: U.demo, link: `/signup/user/u/${invited.id}?token=${mail.token}` });
    expect(mail.html).toContain("o&#39;neil&amp;co@example.com");
    expect(mail.html).toContain("&lt;img src=x onerror=&quot;alert(1)&quot;&gt; &amp; see");
    expect(mail.html).not.toMatch(/<img|onerror="/);
  });

  describe("refused invitations leave the team, the conversations and the mailbox as they were", () => {
    const kept = () => JSON.stringify([team(), s.store.list("User"), s.store.list("Privat"), s.store.list("Message"), s.store.mailbox]);
    const cases: [string, Who, () => Record<string, unknown>, string][] = [
      // The members page's rule: members do not invite, owners and admins do.
      ["from a member whose role does not invite", "alex", () => ({ email: "friend@example.com", text: "Hi" }), TEAM_ERRORS.notAllowed],
      ...["not-an-address", "a@b", 'x"<b>@example.com', "a@example.com<script>", "a b@example.com", `${"a".repeat(250)}@example.com`].map(
        (email): [string, Who, () => Record<string, unknown>, string] => [`to the invalid address ${email.slice(0, 30)}`, "demo", () => ({ email, text: "Hi" }), CONVERSATION_ERRORS.badEmail]),
    ];
    it.each(cases)("%s", async (_name, who, vars, error) => {
      const before = kept();
      expect((await as(who, SET_PRIVAT, vars())).errors).toEqual([error]);
      expect(kept()).toBe(before);
    });

    it("past the hourly number of invitations per member, with a clear error; another member still invites", async () => {
      for (let i = 0; i < INVITES_PER_HOUR; i++) {
        expect((await as("demo", SET_PRIVAT, { email: `guest${i}@example.com` })).errors).toEqual([]);
      }
      const before = kept();
      expect((await as("demo", SET_PRIVAT, { email: "one-more@example.com", text: "Hi" })).errors).toEqual([TEAM_ERRORS.tooManyInvites]);
      expect(kept()).toBe(before);
      s.store.put("Team", { id: SEED.team, roles: [{ user: U.demo, role: "owner" }, { user: U.alex, role: "admin" }] });
      expect((await as("alex", SET_PRIVAT, { email: "one-more@example.com" })).errors).toEqual([]);
    });
  });
});

describe("the assistant in a thread", () => {
  const ASK = `mutation S($privat: ID, $body: String, $parentId: ID) { setMessage(privat: $privat, body: $body, parentId: $parentId) { id } }`;
  const paragraph = (text: string) => JSON.stringify([{ id: "b1", type: "paragraph", content: [{ type: "text", text, styles: {} }], children: [] }]);
  const answersTo = (parentId: string) => s.store.list("Message", (m) => m.type === "ai" && m.parentId === parentId);
  const until = async (done: () => boolean) => {
    for (let i = 0; i < 100 && !done(); i++) await new Promise((r) => setTimeout(r, 20));
  };

  it("answers a request inside its thread, the answer growing piece by piece for every member", async () => {
    const parent = s.store.list("Message", (m) => m.privat === SEED.privat && !m.parentId && m.type === "text")[0]!.id;
    await control(s.base, "brain", { script: "text", text: "Three steps: plan, build, ship." });
    const pushed = pushesOf(s.pubsub, "subMessage", U.alex);
    const r = await as("demo", ASK, { privat: SEED.privat, parentId: parent, body: paragraph("@brain Create a task from the message below.") });
    expect(r.errors).toEqual([]);
    await until(() => answersTo(parent)[0]?.body === "Three steps: plan, build, ship.");
    const [answer, ...more] = answersTo(parent);
    expect(more).toEqual([]);
    expect(answer).toMatchObject({ author: BRAIN_USER_ID, privat: SEED.privat, body: "Three steps: plan, build, ship." });
    const bodies = (await pushed()).filter((m) => m.id === answer.id).map((m) => m.body);
    // The first piece creates the answer; each later one grows it, and Alex hears each.
    expect(bodies.length).toBeGreaterThan(2);
    expect(bodies.every((b, i) => i === 0 || b.startsWith(bodies[i - 1]))).toBe(true);
    expect(bodies.at(-1)).toBe("Three steps: plan, build, ship.");
  });

  it("starts a thread under a request outside one, and answers nothing without the word", async () => {
    await control(s.base, "brain", { script: "text", text: "Done.", times: 2 });
    const asked = (await as("demo", ASK, { privat: SEED.privat, body: paragraph("@Brain what is new?") })).data.setMessage.id;
    const plain = (await as("demo", ASK, { privat: SEED.privat, body: paragraph("mail me at dana@brain.test") })).data.setMessage.id;
    await until(() => answersTo(asked).length > 0 && answersTo(asked)[0].body === "Done.");
    expect(answersTo(asked).map((m) => m.body)).toEqual(["Done."]);
    expect(answersTo(plain)).toEqual([]);
  });

  it("links only into the conversation's own space, which everyone reading the answer is in", async () => {
    const SPACE_ASK = `mutation S($project: ID, $privat: ID, $body: String) { setMessage(project: $project, privat: $privat, body: $body) { id } }`;
    const question = "@brain where are the release checklist, the launch messaging and the roadmap?";
    const inSpace = (await as("demo", SPACE_ASK, { project: S.engineering, body: paragraph(question) })).data.setMessage.id;
    // Alex reads the private answer and is not in Marketing, one of Dana's spaces.
    const inPrivate = (await as("demo", SPACE_ASK, { privat: SEED.privat, body: paragraph(question) })).data.setMessage.id;
    await until(() => answersTo(inSpace)[0]?.body.includes("found") && answersTo(inPrivate)[0]?.body.includes("found"));
    const linked = (id: string) => [...String(answersTo(id)[0].body).matchAll(/\]\(([^)]*)\)/g)].map((m) => m[1]);
    const engineering = new Set([
      ...s.store.list("Task", (t) => t.project === S.engineering).map((t) => `?t=${t.id}`),
      ...s.store.list("Wall", (w) => w.project === S.engineering).map((w) => `/${S.engineering}/docs/d/${w.id}`),
    ]);
    expect(linked(inSpace).length).toBeGreaterThan(0);
    expect(linked(inSpace).every((l) => engineering.has(l) || l.startsWith("?f="))).toBe(true);
    expect(answersTo(inSpace)[0].body).toContain("Release checklist");
    expect(answersTo(inSpace)[0].body).not.toContain("Launch messaging");
    expect(linked(inPrivate)).toEqual([]);
  });
});
