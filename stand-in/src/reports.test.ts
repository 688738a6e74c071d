import { describe, expect, it } from "vitest";
import { localDay, REPORT_ERRORS } from "./reports.ts";
import { SEED } from "./seed.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const S = SEED.spaces;

const GET_REPORTS = `query GetReports($project: ID, $date: String, $user: ID) {
  getReports(project: $project, date: $date, user: $user) { id content space { id name } dateStart dateEnd }
}`;

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", priya: "priya@tessarune.test" } as const;

async function reports(who: keyof typeof EMAILS, variables: Record<string, unknown> = {}) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), GET_REPORTS, variables);
  return { list: (r.body.data?.getReports ?? null) as { id: string; space: { id: string } | null; dateStart: string }[] | null, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) };
}
const spaces = (list: { space: { id: string } | null }[] | null) => (list ?? []).map((r) => r.space?.id ?? "own");

describe("getReports", () => {
  it("lists the reports of the caller's spaces, newest first, without anyone's own", async () => {
    expect(spaces((await reports("demo")).list)).toEqual([S.engineering, S.engineering, S.marketing]);
    // Alex is not in Marketing.
    expect(spaces((await reports("alex")).list)).toEqual([S.engineering, S.engineering]);
  });

  it("gives the caller's own reports with user, and refuses another member's", async () => {
    const me = s.store.get("User", SEED.users.demo)!;
    expect(spaces((await reports("demo", { user: me.id })).list)).toEqual(["own"]);
    expect((await reports("alex", { user: me.id })).errors).toEqual([REPORT_ERRORS.wrongUser]);
  });

  it("keeps one day and one space", async () => {
    const today = localDay(new Date());
    const r = await reports("demo", { date: today });
    expect(spaces(r.list)).toEqual([S.engineering]);
    expect(spaces((await reports("demo", { project: S.marketing })).list)).toEqual([S.marketing]);
    expect((await reports("alex", { project: S.marketing })).errors).toEqual(["Wrong Project"]);
    expect((await reports("demo", { date: "yesterday" })).errors).toEqual([REPORT_ERRORS.badDate]);
  });
});

const GET_REPORT = `query GetReport($projects: [ID], $startdate: String, $enddate: String) {
  getReport(projects: $projects, startdate: $startdate, enddate: $enddate) {
    teamTasks { id author { id } users { id } deadline createdAt updatedAt stateProject { id position icon value } }
  }
}`;

describe("getReport", () => {
  const week = { startdate: new Date(Date.now() - 7 * 86_400_000).toISOString(), enddate: new Date().toISOString() };
  async function stats(who: keyof typeof EMAILS, variables: Record<string, unknown>) {
    const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), GET_REPORT, variables);
    return { tasks: (r.body.data?.getReport?.teamTasks ?? null) as { id: string; stateProject: { value: string } }[] | null, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) };
  }

  it("gives the tasks of the chosen spaces made or changed in the period, with their states", async () => {
    const { tasks, errors } = await stats("demo", { projects: [S.engineering, S.marketing], ...week });
    expect(errors).toEqual([]);
    const expected = s.store.list("Task", (t) => [S.engineering, S.marketing].includes(t.project) && !t.deletedAt
      && [t.createdAt, t.updatedAt].some((v) => Date.parse(v) >= Date.parse(week.startdate)));
    expect(expected.length).toBeGreaterThan(0);
    expect(tasks!.map((t) => t.id).sort()).toEqual(expected.map((t) => t.id).sort());
    expect(tasks!.every((t) => !!t.stateProject?.value)).toBe(true);
  });

  it("refuses a space the caller is not in, and unreadable times", async () => {
    expect((await stats("alex", { projects: [S.engineering, S.marketing], ...week })).errors).toEqual(["Wrong Project"]);
    expect((await stats("demo", { projects: [S.engineering], startdate: "last week", enddate: week.enddate })).errors).toEqual([REPORT_ERRORS.badDate]);
  });

  it("asks nothing of no space", async () => {
    expect((await stats("demo", { projects: [], ...week })).tasks).toEqual([]);
  });
});
