import { describe, expect, it } from 'vitest';
import { openTemplate, templateDetail } from '.';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { watchSignedInPage } from '../../../../../hooks/users/workspace-fixture';

const t = (key: string, o: { count: number }) => `${o.count} ${key.split('_').pop()}`;

describe('templateDetail', () => {
  it.each([
    ['nothing', {}, ''],
    ['states only', { lists: [{ id: 'a' }, { id: 'b' }] }, '2 states'],
    ['tasks with their subtasks', { tasks: [{ id: '1', subtasks: [{ id: 's1' }, { id: 's2' }] }, { id: '2' }] }, '4 tasks'],
    ['both', { lists: [{ id: 'a' }], tasks: [{ id: '1' }] }, '1 states · 1 tasks'],
  ])('%s', (_what, template, expected) => {
    expect(templateDetail(template as never, t)).toBe(expected);
  });
});

describe('openTemplate', () => {
  const page = watchSignedInPage();
  const open = (template: Record<string, unknown>) => {
    openTemplate({ id: 'tp', name: 'Kit', ...template } as never, (key) => key);
    return useDashboardStore.getState().modal;
  };

  it('a task template opens its first task in template mode', () => {
    expect(open({ type: 'task', tasks: [{ id: 't1' }, { id: 't2' }] })).toMatchObject({ type: 'task', file: { id: 't1', isTemplate: true } });
  });

  it('a task template without a task only warns', () => {
    expect(open({ type: 'task', tasks: [] })).toBeUndefined();
    expect(page.toasts).toEqual([{ variant: 'warning', title: 'templates.no_linked_task' }]);
  });

  it('a list template opens the list builder with its tasks, a task without an id getting a client id', () => {
    const modal = open({ type: 'list', tasks: [{ id: 't1', name: 'Draft' }, { id: '', name: null }] });
    expect(modal?.type).toBe('listTemplate');
    const file = modal?.file as { templateId: string; name: string; tasks: { id: string; name: string }[] };
    expect(file).toMatchObject({ templateId: 'tp', name: 'Kit' });
    expect(file.tasks[0]).toEqual({ id: 't1', name: 'Draft' });
    expect(file.tasks[1].id).toBeTruthy();
    expect(file.tasks[1].name).toBe('');
  });

  it('a space template opens the space builder on its first space with the default states', () => {
    expect(open({ type: 'space', spaces: [{ id: 'sp1' }, { id: 'sp2' }] })).toMatchObject({
      type: 'spaceTemplate',
      file: { templateId: 'tp', name: 'Kit', spaceId: 'sp1', withDefaults: true },
    });
  });
});
