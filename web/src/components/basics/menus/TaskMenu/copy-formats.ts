// The three texts the task menu copies.

type SpaceLike = { name?: string | null; key?: string | null } | null | undefined;
type TaskLike = { id: string; idCode?: string | null; name?: string | null; project?: { id?: string | null } | null };

const prefixOf = (space: SpaceLike) => (space?.name ?? '').slice(0, 3).toUpperCase();

/** Lower case, every run of other characters than a–z and 0–9 one "-", none at either end. */
export const slug = (text: string) =>
  text
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');

/** The task's code (ENG-42); nothing without an `idCode`. */
export function taskCode(task: TaskLike, space: SpaceLike): string | null {
  if (!task.idCode) return null;
  return `${prefixOf(space)}-${task.idCode}`;
}

/** A git branch for the task: engineering-team/ENG-42-send-weekly-report. */
export function branchName(task: TaskLike, space: SpaceLike): string {
  const prefix = space?.key || prefixOf(space) || 'TSK';
  const name = slug(task.name ?? '') || 'task';
  const folder = slug(space?.name ?? '');
  const branch = `${prefix}-${task.idCode || '000'}-${name}`;
  return folder ? `${folder}/${branch}` : branch;
}

/** The address that opens the task. */
export function taskAddress(origin: string, task: TaskLike): string {
  return `${origin}/${task.project?.id ?? ''}/tasks?t=${task.id}`;
}
