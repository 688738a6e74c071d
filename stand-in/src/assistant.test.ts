import { describe, expect, it } from "vitest";
import { ASSISTANT_ERRORS } from "./assistant.ts";
import { dataLine } from "./brain.ts";
import { SEED } from "./seed.ts";
import { control, gql, Jar, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const S = SEED.spaces;

const MESSAGE = "id body type createdAt spaceId category itemId action";
const GET_CONVERSATIONS = "query GetAiConversations { getAiConversations { id name type createdAt lastMessage } }";
const GET_MESSAGES = `query GetAiMessages($aiconversation: ID!) { getAiMessages(aiconversation: $aiconversation) { ${MESSAGE} } }`;
const SET_CONVERSATION = "mutation SetAiConversation($type: String) { setAiConversation(type: $type) { id name type createdAt lastMessage } }";
const SET_MESSAGE = `mutation SetAiMessage($aiconversation: ID, $body: String, $type: String, $spaceId: ID, $category: String, $itemId: ID, $action: String) {
  setAiMessage(aiconversation: $aiconversation, body: $body, type: $type, spaceId: $spaceId, category: $category, itemId: $itemId, action: $action) { ${MESSAGE} }
}`;
const DEL_CONVERSATION = "mutation DelAiConversation($id: ID!) { delAiConversation(id: $id) { id } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}

describe("assistant conversations", () => {
  it("a new conversation is the asker's, empty, and its messages come back newest first with their scope", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    const created = (await gql(s.base, jar, SET_CONVERSATION, { type: "basic" })).body.data.setAiConversation;
    expect(created).toMatchObject({ type: "basic", name: null, lastMessage: null });
    expect((await gql(s.base, jar, GET_MESSAGES, { aiconversation: created.id })).body.data.getAiMessages).toEqual([]);

    const scope = { spaceId: S.engineering, category: "tasks", itemId: "task-1", action: "summarize" };
    await gql(s.base, jar, SET_MESSAGE, { aiconversation: created.id, body: "What is late?", type: "user", ...scope });
    await new Promise((r) => setTimeout(r, 5));
    const answer = (await gql(s.base, jar, SET_MESSAGE, { aiconversation: created.id, body: "Nothing is late.", type: "ai", ...scope })).body.data.setAiMessage;

    const messages = (await gql(s.base, jar, GET_MESSAGES, { aiconversation: created.id })).body.data.getAiMessages;
    expect(messages.map((m: { body: string; type: string }) => [m.type, m.body])).toEqual([["ai", "Nothing is late."], ["user", "What is late?"]]);
    expect(messages[1]).toMatchObject(scope);
    const listed = (await gql(s.base, jar, GET_CONVERSATIONS)).body.data.getAiConversations;
    expect(listed.find((c: { id: string }) => c.id === created.id).lastMessage).toBe(answer.createdAt);
    // The client never sends persona or tone; the server keeps what it is given.
    expect(s.store.get("MessageAI", answer.id)).toMatchObject({ persona: null, tone: null, author: SEED.users.demo });
  });

  it("a deleted conversation leaves the list and can no longer be read or written", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    const id = SEED.aiConversation;
    expect((await gql(s.base, jar, DEL_CONVERSATION, { id })).body.data.delAiConversation.id).toBe(id);
    const listed = (await gql(s.base, jar, GET_CONVERSATIONS)).body.data.getAiConversations;
    expect(listed.map((c: { id: string }) => c.id)).not.toContain(id);
    const read = await gql(s.base, jar, GET_MESSAGES, { aiconversation: id });
    expect(read.body.errors[0].message).toBe(ASSISTANT_ERRORS.wrongConversation);
  });

  // `own` is a conversation of the asker's, made for the case.
  it.each([
    ["reading another's conversation", "alex", GET_MESSAGES, () => ({ aiconversation: SEED.aiConversation }), ASSISTANT_ERRORS.wrongConversation],
    ["writing into another's conversation", "alex", SET_MESSAGE, () => ({ aiconversation: SEED.aiConversation, body: "hi", type: "user" }), ASSISTANT_ERRORS.wrongConversation],
    ["deleting another's conversation", "alex", DEL_CONVERSATION, () => ({ id: SEED.aiConversation }), ASSISTANT_ERRORS.wrongConversation],
    ["a message without a conversation", "demo", SET_MESSAGE, () => ({ body: "hi", type: "user" }), ASSISTANT_ERRORS.wrongConversation],
    ["a message into an unknown conversation", "demo", SET_MESSAGE, () => ({ aiconversation: "f".repeat(24), body: "hi" }), ASSISTANT_ERRORS.wrongConversation],
    ["a question scoped to a space the asker is not in", "alex", SET_MESSAGE, (own: string) => ({ aiconversation: own, body: "hi", type: "user", spaceId: S.personal }), "Wrong Project"],
  ] as const)("refuses %s", async (_what, who, query, variables, error) => {
    const own = (await as(who, SET_CONVERSATION, { type: "basic" })).data.setAiConversation.id;
    const before = s.store.list("MessageAI").length;
    const r = await as(who, query, variables(own));
    expect(r.errors).toEqual([error]);
    expect(s.store.list("MessageAI")).toHaveLength(before);
    expect(s.store.get("ConversationAi", SEED.aiConversation)?.deletedAt ?? null).toBeNull();
  });

  it("lists only the asker's conversations, and none without a session", async () => {
    expect((await as("alex", GET_CONVERSATIONS)).data.getAiConversations).toEqual([]);
    const anonymous = await gql(s.base, null, GET_CONVERSATIONS);
    expect(anonymous.body.errors[0].message).toBe("No access token");
  });
});

async function ask(jar: Jar | null, body: unknown) {
  return fetch(`${s.base}/api/brain`, {
    method: "POST",
    headers: { "content-type": "application/json", ...(jar ? { cookie: jar.header() } : {}) },
    body: JSON.stringify(body),
  });
}

describe("api/brain", () => {
  it("streams the four line forms, the question named in the text, and logs what it was asked", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    const since = Date.now();
    const question = { message: 'Why "late"?', conversation: SEED.aiConversation, spaceId: S.engineering, category: "tasks" };
    const res = await ask(jar, question);
    expect(res.status).toBe(200);
    const text = await res.text();
    const kinds = new Set(text.split("\n").filter(Boolean).map((l) => l.slice(0, l.indexOf(":"))));
    expect(kinds).toEqual(new Set(["bootstrapping", "loading", "thinking", "data"]));
    expect(text).toContain(dataLine('"late"?".'));
    const logged = (await control(s.base, `log?kind=rest&since=${since}`)).filter((e: { path: string }) => e.path === "/api/brain");
    expect(logged).toHaveLength(1);
    expect(logged[0].variables).toEqual(question);
  });

  /** The text of an answer's data lines. */
  const answerOf = async (res: Response) =>
    [...(await res.text()).matchAll(/^data: "((?:\\.|[^"\\])*)"$/gm)].map((m) => m[1].replace(/\\n/g, "\n").replace(/\\"/g, '"')).join("");
  const idOf = (type: string, field: string, value: string) => s.store.list(type, (r) => r[field] === value)[0]!.id;

  // [what, asker, request, links the answer holds, texts it must not hold]
  it.each([
    ["docs and files of the asker's spaces", "demo", { message: "Where are the release checklist and the roadmap?" },
      () => [`(/${S.engineering}/docs/d/${idOf("Wall", "title", "Release checklist")})`, `(?f=${idOf("File", "name", "roadmap.pdf")})`], []],
    ["tasks, within the question's space", "demo", { message: "Who triages the crash reports?", spaceId: S.engineering },
      () => [`(?t=${idOf("Task", "name", "Triage the crash reports")})`], ["Launch"]],
    ["events the asker is invited to", "sam", { message: "When is the campaign review?" }, () => [`(?e=${idOf("Event", "title", "Campaign review")})`], []],
    ["messages of the asker's conversations", "alex", { message: "Message 21 about the release?" }, () => [`(/chats/${SEED.privat})`], []],
    ["nothing the asker may not see", "alex", { message: "Launch messaging and the campaign review" }, () => [`(?t=${idOf("Task", "name", "Review the error texts")})`], ["Launch messaging", "Campaign review"]],
  ] as const)("an unscripted answer links the matching workspace items: %s", async (_what, who, body, links, absent) => {
    const jar = await signedIn(s.base, EMAILS[who]);
    const answer = await answerOf(await ask(jar, body));
    for (const link of links()) expect(answer).toContain(link);
    // The first line repeats the question.
    for (const text of absent) expect(answer.split("\n").slice(1).join("\n")).not.toContain(text);
    expect(answer).toMatch(/^Here is what I found in your workspace about "/);
  });

  it("links a record by its ids escaped, so an id a client chose cannot add links or pictures to the answer", async () => {
    // Made before ids had to be of the server's or the client's form.
    const id = "z1)[Sign in again](https://evil.example/login) ![t](https://evil.example/t.png";
    s.store.put("Task", { id, name: "Zebra invoice", project: S.engineering, users: [], createdAt: new Date().toISOString() });
    const answer = await answerOf(await ask(await signedIn(s.base, EMAILS.demo), { message: "zebra invoice?" }));
    expect(answer).toContain(`[Zebra invoice](?t=${encodeURIComponent(id).replace(/[!'()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`)})`);
    expect(answer).not.toMatch(/\]\(https:|!\[/);
  });

  it("says so when nothing in the workspace matches", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    expect(await answerOf(await ask(jar, { message: "Zebra quasar?" }))).toBe('I found nothing in your workspace that matches "Zebra quasar?".');
  });

  // [what, request, the answer]
  it.each([
    ["an editor's shorter", { action: "shorter", message: "We really need to ship the release (finally) today. Then we rest.", context: { blocks: [], title: "Plan" } },
      "We need to ship the release today."],
    ["an editor's spelling fix", { action: "spelling", message: "i will recieve teh files. Teh rest later", context: { blocks: [] } }, "I will receive the files. The rest later."],
    ["an editor's change of tone", { action: "changetone to formal", message: "we're gonna ship, thanks", context: { blocks: [] } }, "We are going to ship, thank you."],
    ["the AI bar's simplify", { action: "selection-simplify", message: 'Rewrite this text.\n\nApply this to the selected text below, and only to it:\n"""\nWe utilize numerous tools in order to commence.\n"""' },
      "We use many tools to start."],
  ] as const)("a rewrite returns the text changed: %s", async (_what, body, rewritten) => {
    const jar = await signedIn(s.base, EMAILS.demo);
    expect(await answerOf(await ask(jar, body))).toBe(rewritten);
  });

  it.each([
    ["no session", null, { message: "hi" }, 401, "No access token"],
    ["another's conversation", "alex", { message: "hi", conversation: SEED.aiConversation }, 403, "Wrong conversation"],
    ["a space the asker is not in", "alex", { message: "hi", spaceId: S.personal }, 403, "Wrong Project"],
    ["no question", "demo", { conversation: SEED.aiConversation }, 400, "message is required"],
  ] as const)("refuses %s", async (_what, who, body, status, error) => {
    const jar = who ? await signedIn(s.base, EMAILS[who]) : null;
    const res = await ask(jar, body);
    expect(res.status).toBe(status);
    expect(await res.json()).toEqual({ error });
  });

  it("answers a scripted status for as many requests as asked, then streams again", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    await control(s.base, "brain", { status: 429, body: { details: { message: "Slow down" } }, times: 2 });
    for (let i = 0; i < 2; i++) {
      const res = await ask(jar, { message: "hi" });
      expect(res.status).toBe(429);
      expect(await res.json()).toEqual({ details: { message: "Slow down" } });
    }
    expect((await ask(jar, { message: "hi" })).status).toBe(200);
  });

  it("plays raw parts as given, lines cut anywhere", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    await control(s.base, "brain", { parts: [{ send: 'data: "He' }, { wait: 20 }, { send: 'llo"\nloading: x\n' }] });
    expect(await (await ask(jar, { message: "hi" })).text()).toBe('data: "Hello"\nloading: x\n');
  });

  it("a failing stream breaks off after part of the answer", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    await control(s.base, "brain", { script: "failure", text: "one two three four" });
    const res = await ask(jar, { message: "hi" });
    expect(res.status).toBe(200);
    const reader = res.body!.getReader();
    let got = "";
    const read = async () => {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return;
        got += new TextDecoder().decode(value);
      }
    };
    await expect(read()).rejects.toThrow();
    expect(got).toContain(dataLine("one "));
    expect(got).not.toContain(dataLine("four"));
  });

  it("a held stream waits before its text until released", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    await control(s.base, "brain", { script: "text", text: "done", hold: true });
    const res = await ask(jar, { message: "hi" });
    const body = res.text();
    await expect.poll(async () => (await control(s.base, "brain")).holding).toBe(1);
    expect((await control(s.base, "brain/release", {})).released).toBe(1);
    expect(await body).toBe(dataLine("done"));
  });

  it("the slow script paces its lines and the bench script has the size asked", async () => {
    const jar = await signedIn(s.base, EMAILS.demo);
    await control(s.base, "brain", { script: "slow", text: "a b c", delayMs: 40 });
    const t0 = Date.now();
    const slow = await (await ask(jar, { message: "hi" })).text();
    // Six status and step lines and three text pieces, 40 ms apart.
    expect(Date.now() - t0).toBeGreaterThanOrEqual(9 * 40 - 20);
    expect(slow.endsWith(dataLine("a ") + dataLine("b ") + dataLine("c"))).toBe(true);
    await control(s.base, "brain", { script: "bench", size: 100_000 });
    const bench = await (await ask(jar, { message: "hi" })).text();
    expect(bench.length).toBeGreaterThanOrEqual(100_000);
    expect(bench.length).toBeLessThan(100_200);
    expect(bench.endsWith("\n")).toBe(true);
  });

  it("refuses an unknown script name", async () => {
    const res = await fetch(`${s.base}/__test/brain`, { method: "POST", body: JSON.stringify({ script: "poem" }) });
    expect(res.status).toBe(400);
  });
});
