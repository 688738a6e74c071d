import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { seedRoom } from "./collab.ts";
import { byAsc, given, page, uniq } from "./records.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type TaskDeps = {
  store: Store;
  /** The signed-in user; throws the token error otherwise. */
  me: (ctx: Ctx) => Rec;
  /** Stores nothing itself: pushes the record to everyone concerned. */
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
  /** Stores the fields and pushes the changed record. */
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  /** The space when the user is one of its members; throws "Wrong Project" otherwise. */
  space: (u: Rec, id: string) => Rec;
  /** Whether a space-bound record is visible to the user (membership of its space). */
  visible: (u: Rec, r: Rec) => boolean;
};

export const TASK_ERRORS = {
  wrongTask: "Wrong Task",
  wrongState: "Wrong state",
  otherSpaceState: "That state belongs to another space",
  idTaken: "This id is already in use",
  positions: "Every state needs one position",
  wrongEntry: "Wrong time entry",
  notAuthor: "Only its author can remove a time entry",
  badUrl: "Please enter a valid URL",
  wrongResource: "Wrong resource",
  wrongTag: "Wrong tag",
  wrongTemplate: "Wrong template",
  templateKind: "A template is of kind task, doc, list or space",
} as const;

const TEMPLATE_KINDS = ["task", "doc", "list", "space"];

const DAY = 86_400_000;

/** A new space's board columns, numbered from 1. */
export function createDefaultStates(store: Store, projectId: string): void {
  ["To do", "In progress", "Done"].forEach((value, i) =>
    store.put("StateProject", { value, position: i + 1, icon: [100, 113, 132][i], project: projectId }));
}

/** The board's due-date group of a deadline, in the server's local time (the client applies the same rule). */
export function dueCategory(deadline: unknown, at = new Date()): string {
  if (!deadline) return "unassigned";
  const d = new Date(String(deadline));
  if (Number.isNaN(d.getTime())) return "unassigned";
  const midnight = new Date(at);
  midnight.setHours(0, 0, 0, 0);
  if (d < midnight) return "overdue";
  if (d.toDateString() === at.toDateString()) return "today";
  if (d > at && d.getTime() <= midnight.getTime() + 7 * DAY) return "next7days";
  return "later";
}

/** A pull request's address on GitHub's web site: owner, repository and number. */
const PULL_REQUEST = /^https:\/\/github\.com\/([^/]+)\/([^/]+)\/pull\/(\d+)/i;

function webAddress(text: unknown): URL | null {
  try {
    const url = new URL(String(text ?? "").trim());
    return url.protocol === "http:" || url.protocol === "https:" ? url : null;
  } catch {
    return null;
  }
}

export function taskRoots(d: TaskDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, me, publish, change, space, visible } = d;
  const fail = (text: string) => new GraphQLError(text);

  /** A live task the user may see and change: its space's members only. */
  const ownTask = (u: Rec, id: string) => {
    const t = store.get("Task", id);
    if (!t || t.deletedAt || !visible(u, t)) throw fail(TASK_ERRORS.wrongTask);
    return t;
  };
  /** A state of a space the user belongs to. */
  const ownState = (u: Rec, id: string) => {
    const s = store.get("StateProject", id);
    if (!s) throw fail(TASK_ERRORS.wrongState);
    space(u, s.project);
    return s;
  };
  /** A client-chosen id may name a new record only: an id already taken is refused, never overwritten. */
  const freshId = (id: string | null | undefined) => {
    if (id && store.taken(id)) throw fail(TASK_ERRORS.idTaken);
    return id || newId();
  };
  const statesOf = (projectId: string) => store.list("StateProject", (s) => s.project === projectId).sort(byAsc("position"));
  /** A state of the task's own space: a task is never put into a column of another board. */
  const stateOfSpace = (u: Rec, stateId: string, projectId: string | null | undefined) => {
    const s = ownState(u, stateId);
    if (s.project !== (projectId ?? null)) throw fail(TASK_ERRORS.otherSpaceState);
    return s;
  };
  /** Files drafted with a task before it existed (recorded loose in its space) now belong to it. */
  const claimFiles = (u: Rec, taskId: string, projectId: string | null | undefined, ids: string[] | null | undefined) => {
    for (const id of uniq(ids ?? [])) {
      const f = store.get("File", id);
      if (f && !f.deletedAt && !f.task && !f.folder && !f.privat && f.project === projectId && visible(u, f)) {
        change("File", f.id, { task: taskId });
      }
    }
  };
  /** The short per-space number shown with a task. */
  const nextCode = (projectId: string | null | undefined) =>
    String(store.list("Task", (t) => (t.project ?? null) === (projectId ?? null)).length + 1);
  const touch = (t: Rec, fields: Record<string, unknown>) => change("Task", t.id, fields);
  /** A live template of the user's team. */
  const ownTemplate = (u: Rec, id: string) => {
    const tpl = store.get("Template", id);
    if (!tpl || tpl.deletedAt || tpl.team !== u.team) throw fail(TASK_ERRORS.wrongTemplate);
    return tpl;
  };
  /** The parts a template names, each one the user may see; only the lists given are taken. */
  const templateParts = (u: Rec, a: Rec) => {
    const parts: Record<string, string[]> = {};
    const check: [string, string, (r: Rec | undefined) => boolean][] = [
      ["tasks", "Task", (r) => !!r && !r.deletedAt && visible(u, r)],
      ["docs", "Wall", (r) => !!r && !r.deletedAt && visible(u, r)],
      ["lists", "Tag", (r) => !!r && !r.deletedAt && visible(u, r)],
      ["spaces", "Project", (r) => !!r && !r.deletedAt && r.team === u.team && (r.users ?? []).includes(u.id)],
    ];
    for (const [field, type, ok] of check) {
      if (a[field] == null) continue;
      const ids = uniq(a[field]);
      if (!ids.every((id) => ok(store.get(type, id)))) throw fail(TASK_ERRORS.wrongTemplate);
      parts[field] = ids;
    }
    return parts;
  };

  const Query: Record<string, Root> = {
    getTasksNew: (a, ctx) => {
      const u = me(ctx);
      let list = store.list("Task", (t) => !t.deletedAt && !t.isTemplate && visible(u, t));
      if (a.onlyChat) list = list.filter((t) => [t.author, ...(t.users ?? []), ...(t.followers ?? [])].includes(u.id));
      if (a.project) list = list.filter((t) => t.project === a.project);
      if (a.stateProject) list = list.filter((t) => t.stateProject === a.stateProject);
      // An assignee column holds the tasks of exactly that set of people; an empty set is the unassigned column.
      if (a.assignees) {
        const wanted = [...a.assignees].sort().join(",");
        list = list.filter((t) => [...(t.users ?? [])].sort().join(",") === wanted);
      }
      if (a.name) list = list.filter((t) => String(t.name ?? "").toLowerCase().includes(a.name.toLowerCase()));
      if (a.duedate && a.duedate !== "recently") list = list.filter((t) => dueCategory(t.deadline) === a.duedate);
      const key = a.sort ?? (a.duedate === "recently" ? "updatedAt"
        : a.duedate ? "positionDuedate" : a.assignees ? "positionAsignee" : "positionSection");
      list.sort(byAsc(key));
      if (a.sortDirection === "desc" || (!a.sort && a.duedate === "recently")) list.reverse();
      return page(list, a.skip, a.first);
    },
    getTask: ({ id }, ctx) => ownTask(me(ctx), id),
    getStatesProject: ({ project }, ctx) => {
      const u = me(ctx);
      if (project) return statesOf(space(u, project).id);
      const mine = new Set(store.list("Project", (p) => p.team === u.team && !p.deletedAt && (p.users ?? []).includes(u.id)).map((p) => p.id));
      return store.list("StateProject", (s) => mine.has(s.project)).sort(byAsc("position"));
    },
    getTags: ({ project }, ctx) => {
      const u = me(ctx);
      return store.list("Tag", (t) => !t.deletedAt && visible(u, t) && (!project || t.project === project));
    },
    getTemplates: (_, ctx) => {
      const u = me(ctx);
      return store.list("Template", (t) => !t.deletedAt && t.team === u.team);
    },
  };

  const Mutation: Record<string, Root> = {
    setTask: (a, ctx) => {
      const u = me(ctx);
      if (a.project) space(u, a.project);
      if (a.parentTask) ownTask(u, a.parentTask);
      if (a.stateProject) stateOfSpace(u, a.stateProject, a.project);
      const id = freshId(a.id);
      const at = now();
      const task = store.insert("Task", {
        ...given(a, ["yjsState"]), id, stateProject: a.stateProject ?? (a.project ? statesOf(a.project)[0]?.id : null) ?? null,
        users: a.users ?? [], followers: [u.id], author: u.id, tags: a.tags ?? [], files: a.files ?? [],
        idCode: nextCode(a.project), isTemplate: !!a.isTemplate, team: u.team, githubLinks: [],
        completedAt: null, createdAt: at, updatedAt: at, lastMessage: at, deletedAt: null,
      });
      // A description drafted before the task existed becomes the start of the task's room.
      if (typeof a.yjsState === "string" && a.yjsState) seedRoom(store, id, a.yjsState);
      claimFiles(u, id, a.project, a.files);
      return publish("Task", task);
    },
    ediTask: (a, ctx) => {
      const u = me(ctx);
      const t = ownTask(u, a.id);
      const fields = given(a, ["id", "newproject"]);
      if (a.newproject) fields.project = a.newproject;
      // Moving a task needs membership of both spaces.
      if (fields.project) space(u, fields.project as string);
      if (a.parentTask) ownTask(u, a.parentTask);
      const projectId = (fields.project ?? t.project) as string | null;
      // A task moved to another space without a state of it lands in that board's first column.
      if (fields.project && fields.project !== t.project && !a.stateProject) {
        fields.stateProject = statesOf(projectId!)[0]?.id ?? null;
      }
      if (a.stateProject) {
        const target = stateOfSpace(u, a.stateProject, projectId);
        const states = statesOf(target.project);
        const done = states.find((s) => /^(completed|complete|done|finished|closed)$/i.test(String(s.value ?? "").trim())) ?? states.at(-1);
        if (a.stateProject !== t.stateProject) fields.completedAt = done?.id === target.id ? now() : null;
      }
      if (a.files) claimFiles(u, t.id, projectId, a.files);
      return touch(t, fields);
    },
    delTask: ({ task, delSubtasks }, ctx) => {
      const u = me(ctx);
      const t = ownTask(u, task);
      for (const s of store.list("Task", (x) => x.parentTask === t.id && !x.deletedAt)) {
        // Kept subtasks become top-level tasks of their own.
        touch(s, delSubtasks ? { deletedAt: now() } : { parentTask: null });
      }
      return touch(t, { deletedAt: now() });
    },
    duplicateTask: ({ id, task }, ctx) => {
      const u = me(ctx);
      const source = ownTask(u, task);
      const copyId = freshId(id);
      const at = now();
      const bump = (v: unknown) => (typeof v === "number" ? v : 0) + 0.00001;
      return publish("Task", store.insert("Task", {
        ...source, id: copyId, idCode: nextCode(source.project), author: u.id, followers: uniq([...(source.followers ?? []), u.id]),
        positionSection: bump(source.positionSection), positionDuedate: bump(source.positionDuedate),
        positionAsignee: bump(source.positionAsignee), files: [], githubLinks: [],
        createdAt: at, updatedAt: at, lastMessage: at, deletedAt: null,
      }));
    },
    followTask: ({ task }, ctx) => {
      const u = me(ctx);
      const t = ownTask(u, task);
      return touch(t, { followers: uniq([...(t.followers ?? []), u.id]) });
    },
    unfollowTask: ({ task }, ctx) => {
      const u = me(ctx);
      const t = ownTask(u, task);
      return touch(t, { followers: (t.followers ?? []).filter((x: string) => x !== u.id) });
    },
    addTimeEntry: (a, ctx) => {
      const u = me(ctx);
      const t = ownTask(u, a.task);
      const entry = store.insert("TrackingTime", {
        id: freshId(a.id), task: t.id, user: u.id, duration: a.duration, startTime: a.startTime,
        description: a.description ?? null, createdAt: now(),
      });
      touch(t, {});
      return entry;
    },
    removeTimeEntry: ({ id }, ctx) => {
      const u = me(ctx);
      const entry = store.get("TrackingTime", id);
      if (!entry) throw fail(TASK_ERRORS.wrongEntry);
      const t = ownTask(u, entry.task);
      if (entry.user !== u.id) throw fail(TASK_ERRORS.notAuthor);
      store.table("TrackingTime").delete(id);
      touch(t, {});
      return id;
    },
    updateSubtaskPosition: ({ task, position }, ctx) => {
      touch(ownTask(me(ctx), task), { userPosition: position });
      return true;
    },
    linkGithubPR: ({ taskId, prUrl }, ctx) => {
      const t = ownTask(me(ctx), taskId);
      const url = webAddress(prUrl);
      const pr = url && PULL_REQUEST.exec(url.href);
      if (!pr) throw fail(TASK_ERRORS.badUrl);
      const link = {
        id: newId(), type: "PR", githubId: null, number: Number(pr[3]), title: `${pr[1]}/${pr[2]}#${pr[3]}`, url: url!.href,
        branch: null, state: "open", metadata: {}, createdAt: now(),
      };
      touch(t, { githubLinks: [...(t.githubLinks ?? []), link] });
      return link;
    },
    linkTaskResource: ({ taskId, url: text }, ctx) => {
      const t = ownTask(me(ctx), taskId);
      const url = webAddress(text);
      if (!url) throw fail(TASK_ERRORS.badUrl);
      const link = {
        id: newId(), type: "LINK", githubId: null, number: null, title: null, url: url.href, branch: null, state: null,
        metadata: {}, createdAt: now(),
      };
      touch(t, { githubLinks: [...(t.githubLinks ?? []), link] });
      return link;
    },
    unlinkTaskResource: ({ taskId, resourceId }, ctx) => {
      const t = ownTask(me(ctx), taskId);
      const links: Rec[] = t.githubLinks ?? [];
      if (!links.some((l) => l.id === resourceId)) throw fail(TASK_ERRORS.wrongResource);
      touch(t, { githubLinks: links.filter((l) => l.id !== resourceId) });
      return true;
    },

    createState: ({ value, position, project }, ctx) => {
      const u = me(ctx);
      space(u, project);
      return store.put("StateProject", { value: value ?? "", position: position ?? 1, icon: 100, project });
    },
    updateState: (a, ctx) => {
      const s = ownState(me(ctx), a.state);
      return store.put("StateProject", { ...given(a, ["state"]), id: s.id });
    },
    deleteState: ({ state }, ctx) => {
      const s = ownState(me(ctx), state);
      store.table("StateProject").delete(s.id);
      // The state's tasks move to the first remaining column of the space.
      const first = statesOf(s.project)[0];
      for (const t of store.list("Task", (x) => x.stateProject === s.id && !x.deletedAt)) touch(t, { stateProject: first?.id ?? null });
      return s;
    },
    updateStates: ({ ids, positions }, ctx) => {
      const u = me(ctx);
      const list: string[] = ids ?? [];
      if (list.length !== (positions ?? []).length) throw fail(TASK_ERRORS.positions);
      // All or nothing: every state is checked before any moves.
      list.forEach((id) => ownState(u, id));
      list.forEach((id, i) => store.put("StateProject", { id, position: positions[i] }));
      return true;
    },

    setTag: ({ name, project, isSprint, color }, ctx) => {
      space(me(ctx), project);
      return store.put("Tag", { name, project, isSprint: !!isSprint, color: color ?? null, deletedAt: null });
    },
    ediTag: (a, ctx) => {
      const u = me(ctx);
      const tag = store.get("Tag", a.id);
      if (!tag || !visible(u, tag)) throw fail(TASK_ERRORS.wrongTag);
      const out = store.put("Tag", { ...given(a, ["id", "tasks"]), id: tag.id });
      for (const id of a.tasks ?? []) {
        const t = store.get("Task", id);
        if (!t || !visible(u, t)) continue;
        touch(t, out.isSprint ? { sprint: out.id } : { tags: uniq([...(t.tags ?? []), out.id]) });
      }
      return out;
    },
    delTag: ({ id }, ctx) => {
      const u = me(ctx);
      const tag = store.get("Tag", id);
      if (!tag || tag.deletedAt || !visible(u, tag)) throw fail(TASK_ERRORS.wrongTag);
      const out = store.put("Tag", { id, deletedAt: now() });
      // Its tasks let go of it, so no task keeps showing a deleted tag or list.
      for (const t of store.list("Task", (x) => x.sprint === id || (x.tags ?? []).includes(id))) {
        touch(t, t.sprint === id ? { sprint: null } : { tags: t.tags.filter((x: string) => x !== id) });
      }
      return out;
    },

    setTemplate: (a, ctx) => {
      const u = me(ctx);
      if (a.type != null && !TEMPLATE_KINDS.includes(a.type)) throw fail(TASK_ERRORS.templateKind);
      const at = now();
      return store.put("Template", {
        tasks: [], docs: [], lists: [], spaces: [], ...templateParts(u, a), name: a.name ?? "", type: a.type ?? null, team: u.team, author: u.id,
        createdAt: at, updatedAt: at, deletedAt: null,
      });
    },
    ediTemplate: (a, ctx) => {
      const u = me(ctx);
      const tpl = ownTemplate(u, a.id);
      return store.put("Template", { ...given(a, ["id", "tasks", "docs", "lists", "spaces"]), ...templateParts(u, a), id: tpl.id, updatedAt: now() });
    },
    delTemplate: ({ id }, ctx) => {
      const tpl = ownTemplate(me(ctx), id);
      return store.put("Template", { id: tpl.id, deletedAt: now() });
    },
  };

  return { Query, Mutation };
}
