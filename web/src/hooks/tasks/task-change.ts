import type { EdiTaskVariables, LengthInput } from '../../js/graphql/tasks';
import type { Length, Tag, Task, User } from '../../js/types';

type Rec = Record<string, any>;

/** A partial task as the pickers report it: relations as records, the due date as a date. */
export type TaskChange = Omit<Partial<Task>, 'deadline' | 'tags' | 'sprint' | 'users' | 'length'> & {
  id?: string;
  deadline?: Date | string | null;
  tags?: Pick<Tag, 'id'>[] | null;
  sprint?: Pick<Tag, 'id'> | null;
  users?: Pick<User, 'id'>[] | null;
  length?: Length | null;
};

const idOf = (r: Rec | string | null | undefined) => (typeof r === 'string' ? r : (r?.id ?? null));

function lengthInput(length: Length | null): LengthInput | null {
  if (!length) return null;
  const { weeks = 0, days = 0, hours = 0, minutes = 0 } = length;
  return { weeks, days, hours, minutes };
}

/**
 * The update variables of a picker's change to the task `id`: relations sent as ids, a cleared field as
 * null, a field the change does not name left out.
 */
export function taskChangeVariables(id: string, change: TaskChange): EdiTaskVariables {
  const v: EdiTaskVariables = { id };
  if ('name' in change) v.name = change.name ?? null;
  if ('priority' in change) v.priority = change.priority ?? null;
  if ('length' in change) v.length = lengthInput(change.length ?? null);
  if ('deadline' in change) v.deadline = change.deadline ? new Date(change.deadline).toISOString() : null;
  if ('recurrentFrequency' in change) v.recurrentFrequency = change.recurrentFrequency ?? null;
  if ('recurrentAmount' in change) v.recurrentAmount = change.recurrentAmount ?? null;
  if ('tags' in change) v.tags = (change.tags ?? []).map(idOf).filter((x): x is string => !!x);
  if ('sprint' in change) v.sprint = idOf(change.sprint);
  if ('users' in change) v.users = (change.users ?? []).map(idOf).filter((x): x is string => !!x);
  if ('stateProject' in change) v.stateProject = idOf(change.stateProject);
  if ('project' in change) v.project = idOf(change.project);
  if ('parentTask' in change) v.parentTask = idOf(change.parentTask);
  if ('color' in change) v.color = change.color ?? null;
  if ('cover' in change) v.cover = change.cover ?? null;
  if ('files' in change) v.files = (change.files ?? []).map(idOf).filter((x): x is string => !!x);
  return v;
}
