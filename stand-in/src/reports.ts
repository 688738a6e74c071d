import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { byDesc } from "./records.ts";
import type { Rec, Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type ReportDeps = {
  store: Store;
  me: (ctx: Ctx) => Rec;
  /** The space when the user is one of its members; throws "Wrong Project" otherwise. */
  space: (u: Rec, id: string) => Rec;
};

export const REPORT_ERRORS = { wrongUser: "Wrong user", badDate: "Wrong date" } as const;

const DAY = /^\d{4}-\d{2}-\d{2}$/;

/** The local day ("YYYY-MM-DD") a time falls on. */
export function localDay(at: unknown): string {
  const d = new Date(String(at ?? ""));
  if (Number.isNaN(d.getTime())) return "";
  const two = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

export function reportRoots(d: ReportDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, me, space } = d;
  const fail = (text: string) => new GraphQLError(text);

  const getReports: Root = ({ project, date, user }, ctx) => {
    const u = me(ctx);
    if (date != null && !DAY.test(date)) throw fail(REPORT_ERRORS.badDate);
    // Another member's own reports are theirs alone.
    if (user && user !== u.id) throw fail(REPORT_ERRORS.wrongUser);
    if (project) space(u, project);
    const mine = (r: Rec) => !r.space && r.user === u.id;
    const ofMySpaces = (r: Rec) => {
      const p = r.space ? store.get("Project", r.space) : undefined;
      return !!p && !p.deletedAt && p.team === u.team && (p.users ?? []).includes(u.id);
    };
    return store
      .list("Report", (r) => !r.deletedAt && (user ? mine(r) : ofMySpaces(r)) && (!project || r.space === project)
        && (!date || localDay(r.dateStart) === date))
      .sort(byDesc("dateStart"));
  };

  // The tasks of the chosen spaces that were made or changed in the period, for the task statistics.
  const getReport: Root = ({ projects, startdate, enddate }, ctx) => {
    const u = me(ctx);
    const ids: string[] = [...new Set<string>((projects ?? []).filter(Boolean))];
    for (const id of ids) space(u, id);
    const from = Date.parse(String(startdate ?? "")), to = Date.parse(String(enddate ?? ""));
    if (Number.isNaN(from) || Number.isNaN(to)) throw fail(REPORT_ERRORS.badDate);
    const within = (v: unknown) => {
      const t = Date.parse(String(v ?? ""));
      return t >= from && t <= to;
    };
    const teamTasks = store.list("Task", (t) => !t.deletedAt && !t.isTemplate && ids.includes(t.project)
      && (within(t.createdAt) || within(t.updatedAt)));
    return { teamTasks };
  };

  return { Query: { getReports, getReport }, Mutation: {} };
}
