import { describe, expect, it } from "vitest";
import { bodyText, SEARCH_LIMIT } from "./search.ts";
import { blockBody, SEED } from "./seed.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;

const SEARCH = `query GetSearch($text: String, $filter: String, $startdate: DateTime, $enddate: DateTime, $space: ID) {
  getSearch(text: $text, filter: $filter, startdate: $startdate, enddate: $enddate, space: $space) {
    id type title description emoji createdAt project projectTitle messageId messageType link
  }
}`;

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test", priya: "priya@tessarune.test" } as const;
type Who = keyof typeof EMAILS;
type Hit = { id: string; type: string; title: string; messageId?: string; messageType?: string; project?: string; link?: string; createdAt?: string };

async function search(who: Who, variables: Record<string, unknown>): Promise<Hit[]> {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), SEARCH, variables);
  expect(r.body.errors).toBeUndefined();
  return r.body.data.getSearch;
}
const titles = (hits: Hit[]) => hits.map((h) => `${h.type}:${h.title}`);

describe("who finds what", () => {
  // Everyone is in Engineering, Alex not in Marketing; only Dana has a personal space.
  const cases: [string, string, Who[], Who[]][] = [
    ["an Engineering task", "Fix login redirect", ["demo", "alex", "sam", "priya"], []],
    ["a Marketing task", "launch post", ["demo", "sam", "priya"], ["alex"]],
    ["a task of Dana's personal space", "onboarding guide", ["demo"], ["alex", "sam", "priya"]],
    ["a Marketing document", "Launch messaging", ["demo", "priya"], ["alex"]],
    ["a file of Dana's personal space", "notes.txt", ["demo"], ["alex", "sam", "priya"]],
    ["a message of the Dana-Sam conversation", "look at the new card", ["demo", "sam"], ["alex", "priya"]],
    ["a message of the Dana-Alex conversation", "about the release", ["demo", "alex"], ["sam", "priya"]],
    ["a message of the Marketing chat", "scheduling it for Thursday", ["demo", "sam", "priya"], ["alex"]],
    ["a message of Dana's AI conversation", "pipeline was repaired", ["demo"], ["alex", "sam"]],
    ["the Marketing space", "Marketing", ["demo", "priya"], ["alex"]],
  ];
  it.each(cases)("%s", async (_what, text, finders, others) => {
    for (const who of finders) expect((await search(who, { text })).length, `${who} finds "${text}"`).toBeGreaterThan(0);
    for (const who of others) expect(await search(who, { text }), `${who} does not find "${text}"`).toEqual([]);
  });

  it("leaves out the spaces of the caller's other team, deleted items and activity notices", async () => {
    s.store.put("Project", { id: "5eedlabs000000000000000001", name: "Labs", team: SEED.secondTeam, users: [U.demo, U.alex], position: 1 });
    s.store.put("Task", { id: "5eedlabs000000000000000002", name: "Zebra crossing in Labs", project: "5eedlabs000000000000000001", users: [], createdAt: "2024-01-01T00:00:00.000Z" });
    s.store.put("Task", { id: "5eedlabs000000000000000003", name: "Zebra crossing removed", project: S.engineering, users: [], deletedAt: "2024-01-02T00:00:00.000Z" });
    expect(await search("demo", { text: "zebra" })).toEqual([]);
    expect(await search("demo", { text: "Labs" })).toEqual([]);
    // "moved this task to In progress" is an activity notice in a task's chat.
    expect(await search("demo", { text: "moved this task" })).toEqual([]);
  });

  it("refuses a caller who is not signed in", async () => {
    const r = await gql(s.base, null, SEARCH, { text: "release" });
    expect(r.body.data?.getSearch ?? null).toBeNull();
    expect(r.body.errors?.length).toBeGreaterThan(0);
  });
});

describe("results", () => {
  it("says where a message lives, and links a space", async () => {
    const [sam] = await search("demo", { text: "look at the new card", filter: "Messages" });
    expect(sam).toMatchObject({ type: "Message", messageId: SEED.privatSam, messageType: "chat" });
    const [eng] = await search("demo", { text: "pipeline is green" });
    expect(eng).toMatchObject({ messageId: S.engineering, messageType: "space", project: S.engineering, projectTitle: "Engineering" });
    const [task] = await search("demo", { text: "reproduce it with an expired" });
    expect(task).toMatchObject({ messageType: "task_comment", project: S.engineering });
    const [room] = await search("demo", { text: "Agenda: release" });
    expect(room).toMatchObject({ messageId: SEED.meetingroom, messageType: "meeting" });
    const [ai] = await search("demo", { text: "pipeline was repaired" });
    expect(ai).toMatchObject({ messageId: SEED.aiConversation, messageType: "ai" });
    const spaces = (await search("demo", { text: "engineering" })).filter((h) => h.type === "Space");
    expect(spaces).toEqual([expect.objectContaining({ id: S.engineering, link: `/${S.engineering}` })]);
  });

  it("needs every word, in any case, and puts hits in the title first", async () => {
    expect(titles(await search("demo", { text: "REDIRECT login" }))).toEqual(["Task:Fix login redirect loop"]);
    expect(await search("demo", { text: "login zebra" })).toEqual([]);
    const hits = await search("demo", { text: "release" });
    const firstBody = hits.findIndex((h) => !h.title.toLowerCase().includes("release"));
    const lastTitle = hits.map((h) => h.title.toLowerCase().includes("release")).lastIndexOf(true);
    expect(firstBody === -1 || lastTitle < firstBody).toBe(true);
  });

  it("answers nothing for empty text", async () => {
    expect(await search("demo", { text: "" })).toEqual([]);
    expect(await search("demo", { text: "   " })).toEqual([]);
    expect(await search("demo", {})).toEqual([]);
  });

  it("stops at the limit", async () => {
    for (let i = 0; i < SEARCH_LIMIT + 5; i++)
      s.store.put("Task", { id: `5eedbulk${String(i).padStart(16, "0")}`, name: `Bulk item ${i}`, project: S.engineering, users: [], createdAt: new Date(2024, 0, 1, 0, i).toISOString() });
    const hits = await search("demo", { text: "bulk item" });
    expect(hits).toHaveLength(SEARCH_LIMIT);
    // The newest first.
    expect(hits[0].title).toBe(`Bulk item ${SEARCH_LIMIT + 4}`);
  });
});

describe("filters", () => {
  const KIND_OF: Record<string, string[]> = { All: ["File", "Message", "Space", "Task", "Workspace"], Task: ["Task"], Docs: ["Workspace"], File: ["File"], Messages: ["Message"] };
  it.each(Object.entries(KIND_OF))("%s keeps its kinds", async (filter, kinds) => {
    // Seeded so that every kind has an item with the word "Kiwi".
    s.store.put("Task", { id: "5eedkiwi000000000000000001", name: "Kiwi task", project: S.engineering, users: [], createdAt: "2024-01-01T00:00:00.000Z" });
    s.store.put("Wall", { id: "5eedkiwi000000000000000002", title: "Kiwi doc", project: S.engineering, createdAt: "2024-01-01T00:00:00.000Z" });
    s.store.put("File", { id: "5eedkiwi000000000000000003", name: "kiwi.png", project: S.engineering, createdAt: "2024-01-01T00:00:00.000Z" });
    s.store.put("Project", { id: "5eedkiwi000000000000000004", name: "Kiwi space", team: SEED.team, users: [U.demo], position: 9 });
    s.store.put("Message", { id: "5eedkiwi000000000000000005", body: blockBody("A kiwi message"), type: "text", author: U.alex, project: S.engineering, createdAt: "2024-01-01T00:00:00.000Z" });
    const found = [...new Set((await search("demo", { text: "kiwi", filter })).map((h) => h.type))].sort();
    expect(found).toEqual(kinds);
  });

  it("bounds the creation time by the dates", async () => {
    const at = (day: number) => `2024-03-${String(day).padStart(2, "0")}T12:00:00.000Z`;
    [1, 10, 20].forEach((day) =>
      s.store.put("Task", { id: `5eeddate${String(day).padStart(16, "0")}`, name: `Dated ${day}`, project: S.engineering, users: [], createdAt: at(day) }));
    const named = async (v: Record<string, unknown>) => titles(await search("demo", { text: "dated", ...v })).sort();
    expect(await named({ startdate: at(5) })).toEqual(["Task:Dated 10", "Task:Dated 20"]);
    expect(await named({ enddate: at(15) })).toEqual(["Task:Dated 1", "Task:Dated 10"]);
    expect(await named({ startdate: at(5), enddate: at(15) })).toEqual(["Task:Dated 10"]);
  });

  it("keeps one space's items, its chat included", async () => {
    const hits = await search("demo", { text: "the", space: S.marketing });
    expect(hits.length).toBeGreaterThan(0);
    expect(hits.every((h) => h.project === S.marketing)).toBe(true);
    // A space the caller is not in yields nothing, even for words found elsewhere.
    expect(await search("alex", { text: "launch", space: S.marketing })).toEqual([]);
  });
});

describe("bodyText", () => {
  it.each([
    ["block JSON", blockBody("Hello there"), "Hello there"],
    ["nested blocks", JSON.stringify([{ content: [{ text: "a" }], children: [{ content: [{ text: "b" }] }] }]), "a\nb"],
    ["plain text", "just words", "just words"],
    ["JSON that is no list", '{"text":"x"}', '{"text":"x"}'],
    ["nothing", null, ""],
  ])("%s", (_name, body, text) => expect(bodyText(body)).toBe(text));
});
