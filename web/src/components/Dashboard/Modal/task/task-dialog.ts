import type { SetTaskVariables } from '../../../../js/graphql/tasks';
import type { Project, StateProject, Task, Template, User } from '../../../../js/types';
import { taskChangeVariables, type TaskChange } from '../../../../hooks/tasks/task-change';
import { routeList } from '../../../../hooks/tasks/task-resolvers';

/** What opens the dialog: a saved task's id, a partial new task, or a template request. */
export type TaskDialogArgument =
  | (Partial<Task> & {
      isTemplate?: boolean;
      /** Fields of a template's new task, used instead of the argument's own. */
      aiTask?: Partial<Task>;
      /** Called once a template's task exists. */
      onCreated?: (id: string, name: string) => void;
    })
  | null
  | undefined;

/** The dialog's working copy: a partial task; `isUpdated` once the user touched a new one. */
export type WorkingCopy = Partial<Omit<Task, 'deadline'>> & { id?: string; deadline?: string | Date | null };

/** "Backlog" by name, else the first state drawn as empty, else the first state. */
export function resolveDefaultState<T extends Pick<StateProject, 'id' | 'value' | 'icon'>>(states: readonly T[] | null | undefined): T | undefined {
  if (!states?.length) return undefined;
  return (
    states.find((s) => (s.value ?? '').trim().toLowerCase() === 'backlog') ?? states.find((s) => s.icon === 1) ?? states[0]
  );
}

export interface NewCopyContext {
  /** The task id the new copy is created under; its description is drafted for that id alone. */
  id: string;
  routeSpace?: Pick<Project, 'id'> | null;
  personalSpace?: Pick<Project, 'id'> | null;
  user?: Pick<User, 'id'> | null;
  /** The list part of a tasks page's address (`unassigned`: the tasks in no list). */
  routeList?: string | null;
  now?: Date;
}

/** A new working copy from what the dialog was given and where it was opened. */
export function newWorkingCopy(given: Partial<Task>, ctx: NewCopyContext): WorkingCopy {
  const list = routeList(ctx.routeList);
  const copy: WorkingCopy = {
    id: ctx.id,
    deadline: given.deadline ?? (ctx.now ?? new Date()).toISOString(),
    project: (given.project ?? ctx.routeSpace ?? ctx.personalSpace ?? undefined) as Project | undefined,
    users: (given.users?.length ? given.users : ctx.user ? [ctx.user] : []) as User[],
    stateProject: given.stateProject ?? undefined,
    sprint: given.sprint ?? (list ? { id: list } : undefined),
    name: given.name ?? '',
    description: given.description ?? '',
  };
  if (given.priority != null) copy.priority = given.priority;
  if (given.color) copy.color = given.color;
  if (given.cover) copy.cover = given.cover;
  if (given.tags?.length) copy.tags = given.tags;
  if (given.length) copy.length = given.length;
  if (given.parentTask) copy.parentTask = given.parentTask;
  if (given.files?.length) copy.files = given.files;
  return copy;
}

/** The cached task as text, without the description (its editor owns it). */
export function fingerprint(task: Partial<Task> | null | undefined): string {
  if (!task) return '';
  const { description: _description, ...rest } = task;
  return JSON.stringify(rest);
}

/** Every field of the cached task but the description, which stays with its editor. */
export function withoutDescription(task: Partial<Task>): Partial<Task> {
  const { description: _description, ...rest } = task;
  return rest;
}

/** The creation of a working copy: its own id, relations as ids, placed last on the board's orders. */
export function creationVariables(
  copy: WorkingCopy,
  { personalSpace, firstState, isTemplate, now = Date.now() }: { personalSpace?: Pick<Project, 'id'> | null; firstState?: string | null; isTemplate?: boolean; now?: number },
): SetTaskVariables {
  const change = copy as TaskChange;
  const edit = taskChangeVariables(copy.id ?? '', {
    ...change,
    project: copy.project ?? personalSpace ?? null,
    stateProject: copy.stateProject ?? (firstState ? { id: firstState } : null),
  } as TaskChange);
  const { id: _id, ...fields } = edit;
  const variables: SetTaskVariables = {
    ...fields,
    id: copy.id,
    name: copy.name ?? '',
    positionSection: now,
    positionDuedate: now,
    positionAsignee: now,
    isTemplate: !!isTemplate,
  };
  if (copy.yjsState) variables.yjsState = copy.yjsState;
  return variables;
}

/** The fields a chosen task template gives a new working copy: those its first task has. */
export function templateFields(template: Pick<Template, 'tasks'>): Partial<Task> {
  const first = template.tasks?.[0];
  if (!first) return {};
  const out: Partial<Task> = {};
  if (first.name) out.name = first.name;
  if (first.priority != null) out.priority = first.priority;
  if (first.color) out.color = first.color;
  if (first.cover) out.cover = first.cover;
  if (first.length) out.length = first.length;
  return out;
}
