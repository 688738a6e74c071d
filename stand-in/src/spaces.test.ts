import { describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;

const MOVE = "mutation UpdateSpacePosition($project: ID!, $position: Float!) { updateSpacePosition(project: $project, position: $position) }";
const GET_PROJECTS = "query GetProjects { getProjects { id position } }";

/** The records pushed on subProject to `userId` within a short wait. */
function projectPushes(userId: string) {
  const it = s.pubsub.iterate("subProject", userId);
  const got: any[] = [];
  const pump = (async () => {
    for (;;) {
      const r = await it.next();
      if (r.done) return;
      got.push(r.value.subProject);
    }
  })();
  return async () => {
    await new Promise((r) => setTimeout(r, 50));
    await it.return!();
    await pump;
    return got;
  };
}

describe("updateSpacePosition", () => {
  it("moves a space of the caller, tells its members, and the list comes back in the new order", async () => {
    const jar = await signedIn(s.base);
    const pushes = projectPushes(U.sam);
    const r = await gql(s.base, jar, MOVE, { project: S.marketing, position: 0.5 });
    expect(r.body).toEqual({ data: { updateSpacePosition: true } });
    expect(s.store.get("Project", S.marketing)!.position).toBe(0.5);
    expect((await pushes()).map((p) => [p.id, p.position])).toEqual([[S.marketing, 0.5]]);
    const list = (await gql(s.base, jar, GET_PROJECTS)).body.data.getProjects;
    expect(list[0]).toEqual({ id: S.marketing, position: 0.5 });
  });

  it.each([
    ["a space of which the caller is no member", "alex@tessarune.test", () => S.marketing],
    ["a deleted space", "demo@tessarune.test", () => s.store.put("Project", { id: S.marketing, deletedAt: "2024-01-01T00:00:00.000Z" }).id],
    ["no space", "demo@tessarune.test", () => "5eed0000000000000000dead"],
  ])("refuses %s", async (_name, email, target) => {
    const id = target();
    const before = s.store.get("Project", id)?.position;
    const r = await gql(s.base, await signedIn(s.base, email), MOVE, { project: id, position: 7 });
    expect(r.body.errors.map((e: { message: string }) => e.message)).toEqual(["Wrong Project"]);
    expect(s.store.get("Project", id)?.position).toBe(before);
  });
});
