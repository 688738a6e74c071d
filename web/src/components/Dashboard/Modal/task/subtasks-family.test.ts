import { describe, expect, it } from 'vitest';
import type { Task, Template } from '../../../../js/types';
import { templateFamily } from './Subtasks';

const task = (id: string, extra: Partial<Task> = {}) => ({ __typename: 'Task', id, name: id, isTemplate: true, ...extra }) as Task;

// Two task templates; the first has a top task with two subtasks listed out of order, one of them with a child.
const grand = task('grand', { parentTask: task('sub-b') });
const subA = task('sub-a', { parentTask: task('top'), userPosition: 2 });
const subB = task('sub-b', { parentTask: task('top'), userPosition: 1 });
const top = task('top', { subtasks: [subA, subB] });
const other = task('other', { subtasks: [] });
const templates = [
  { __typename: 'Template', id: 'tpl-1', type: 'task', tasks: [top, { ...subB, subtasks: [grand] }] },
  { __typename: 'Template', id: 'tpl-2', type: 'task', tasks: [other] },
] as Template[];

describe("a template task's family", () => {
  it.each([
    ['the top task itself', 'top', 'top', ['sub-b', 'sub-a']],
    ['a subtask climbs to its top task', 'sub-a', 'top', ['sub-b', 'sub-a']],
    ['a subtask of a subtask climbs to the top', 'grand', 'top', ['sub-b', 'sub-a']],
    ['a template of its own', 'other', 'other', []],
  ])('%s', (_case, open, wantTop, wantSubs) => {
    const current = ({ top, 'sub-a': subA, grand, other } as Record<string, Task>)[open];
    const { top: found, subtasks } = templateFamily(current, templates);
    expect(found.id).toBe(wantTop);
    expect(subtasks.map((s) => s.id)).toEqual(wantSubs);
  });

  it('shows a task no template lists as its own family', () => {
    const { top: found, subtasks } = templateFamily(task('lost'), templates);
    expect(found.id).toBe('lost');
    expect(subtasks).toEqual([]);
  });
});
