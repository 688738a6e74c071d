import { describe, expect, it, vi } from 'vitest';
import type { File as FileRecord, Project, Task, User, Wall } from '../../../js/types';
import { createMentionItems, cutTrigger, filterAndLimitMentionItems, getMentionMenuItems, insertMention, type MentionEditor } from './MentionSuggestion';

const person = (id: string, firstname: string | null, lastname: string | null, email = `${id}@x.test`) => ({ id, firstname, lastname, email }) as User;
const task = (id: string, name: string | null) => ({ id, name, idCode: `ENG-${id}` }) as Task;
const space = (id: string, name: string | null, isPersonal = false, users: { id: string }[] = []) => ({ id, name, isPersonal, users }) as Project;
const doc = (id: string, title: string | null) => ({ id, title }) as Wall;
const file = (id: string, name: string | null) => ({ id, name, type: 'application/pdf' }) as FileRecord;

/** An editor whose caret sits in one block with `content`. */
function fakeEditor(content: unknown[]) {
  const block = { id: 'b1', content };
  const editor = {
    block,
    getTextCursorPosition: () => ({ block }),
    updateBlock: vi.fn((_b: { id: string }, update: { content: unknown[] }) => {
      block.content = update.content;
    }),
    setTextCursorPosition: vi.fn(),
    focus: vi.fn(),
  };
  return editor satisfies MentionEditor;
}

describe('mention items', () => {
  it('leaves out people without a full name, unnamed tasks, personal or unnamed spaces, untitled docs and unnamed files', () => {
    const items = createMentionItems(
      [person('u1', 'Alex', 'Rivera'), person('u2', 'Sam', null), person('u3', null, 'Chen')],
      [task('t1', 'Ship it'), task('t2', null)],
      [space('s1', 'Engineering'), space('s2', "Dana's space", true), space('s3', null)],
      [doc('d1', 'Spec'), doc('d2', null)],
      [file('f1', 'roadmap.pdf'), file('f2', null)],
    );
    expect(items.map((i) => [i.type, i.id, i.title])).toEqual([
      ['user', 'u1', 'Alex Rivera'],
      ['task', 't1', 'Ship it'],
      ['space', 's1', 'Engineering'],
      ['doc', 'd1', 'Spec'],
      ['file', 'f1', 'roadmap.pdf'],
    ]);
  });

  it('keeps people and the assistant for @, everything else for #, the assistant first', () => {
    const editor = fakeEditor([]);
    const lists = [[person('u1', 'Alex', 'Rivera')], [task('t1', 'Ship it')], [space('s1', 'Engineering', false, [{ id: 'u1' }])], [doc('d1', 'Spec')], [file('f1', 'roadmap.pdf')]] as const;
    const at = getMentionMenuItems(editor, ...lists, 'user', true);
    expect(at.map((i) => [i.title, i.group, i.subtext])).toEqual([
      ['Brain', 'AI', 'Ask Tessarune AI'],
      ['Alex Rivera', 'People', 'u1@x.test'],
    ]);
    const hash = getMentionMenuItems(editor, ...lists, 'content', true);
    expect(hash.map((i) => [i.title, i.group, i.subtext])).toEqual([
      ['Ship it', 'Tasks', 'ENG-t1'],
      ['Engineering', 'Spaces', '1 members'],
      ['Spec', 'Docs', undefined],
      ['roadmap.pdf', 'Files', 'application/pdf'],
    ]);
    expect(getMentionMenuItems(editor, ...lists, 'user', false).map((i) => i.title)).toEqual(['Alex Rivera']);
  });

  it('shows at most three per group, never cuts the assistant, and puts its group first', () => {
    const items = [
      ...Array.from({ length: 10 }, (_, i) => ({ title: `Alex ${i}`, group: 'People' })),
      { title: 'Alex doc', group: 'Docs' },
      { title: 'Alexandria' },
      { title: 'Brain', group: 'AI' },
      { title: 'Brain again', group: 'AI' },
    ];
    expect(filterAndLimitMentionItems(items, '').map((i) => i.title)).toEqual([
      'Brain', 'Brain again', 'Alex 0', 'Alex 1', 'Alex 2', 'Alex doc', 'Alexandria',
    ]);
    expect(filterAndLimitMentionItems(items, 'alex d').map((i) => i.title)).toEqual(['Alex doc']);
  });
});

describe('picking a mention', () => {
  const text = (t: string) => ({ type: 'text', text: t, styles: {} });

  it.each([
    ['keeps the text before the trigger', [text('Ask @Al')], [text('Ask ')]],
    ['drops a text item that was only the trigger', [text('#')], []],
    ['cuts at the later of the last @ and #', [text('a@b#c')], [text('a@b')]],
    ['changes only the last item with a trigger', [text('x@y'), { type: 'mention', props: {} }, text(' then #sp')], [text('x@y'), { type: 'mention', props: {} }, text(' then ')]],
  ])('%s', (_case, before, after) => {
    expect(cutTrigger(before)).toEqual(after);
  });

  it('writes the mention and one blank into the block, then puts the caret after them', () => {
    vi.useFakeTimers();
    const editor = fakeEditor([text('Ask @Al')]);
    insertMention(editor, { type: 'user', id: 'u1', label: 'Alex Rivera' });
    expect(editor.block.content).toEqual([
      text('Ask '),
      { type: 'mention', props: { type: 'user', id: 'u1', label: 'Alex Rivera' } },
      { type: 'text', text: ' ', styles: {} },
    ]);
    expect(editor.focus).not.toHaveBeenCalled();
    vi.advanceTimersByTime(10);
    expect(editor.setTextCursorPosition).toHaveBeenCalledWith(editor.block, 'end');
    expect(editor.focus).toHaveBeenCalled();
    vi.useRealTimers();
  });
});
