import { describe, expect, it } from 'vitest';
import { qvChat, qvCheck, qvFolder, qvLink, qvMuFileSlide, qvMuFileWord, qvMuFileXls, qvWorkspace } from '../../../../vestrel';
import { dayEnd, dayStart, filterOf, kindBadge, messageSource, resultIcon } from './search-rules';

describe('search rules', () => {
  it.each([
    ['a Google document', 'Workspace', 'https://docs.google.com/document/d/1', qvMuFileWord, 'blue'],
    ['a Google spreadsheet', 'Workspace', 'https://docs.google.com/spreadsheets/d/1', qvMuFileXls, 'green'],
    ['a Google presentation', 'Workspace', 'https://docs.google.com/presentation/d/1', qvMuFileSlide, 'yellow'],
    ['another embedded page', 'Workspace', 'https://example.com/page', qvLink, undefined],
    ['a plain address is no embed', 'Workspace', 'http://docs.google.com/document/d/1', qvWorkspace, 'purple'],
    ['a document', 'Workspace', 'Notes about https://x', qvWorkspace, 'purple'],
    ['a file', 'File', null, qvFolder, 'green'],
    ['a task', 'Task', null, qvCheck, 'blue'],
    ['a message', 'Message', null, qvChat, 'yellow'],
    ['another kind', 'Space', null, undefined, undefined],
  ])('icon of %s', (_name, type, description, icon, color) => expect(resultIcon(type, description)).toEqual(icon ? { icon, ...(color ? { color } : {}) } : {}));

  it.each([
    ['task_comment', 'taskmanagement.task'],
    ['meeting', 'meetings.meeting'],
    ['space', 'general.space'],
    ['chat', 'chats.private'],
    ['ai', ''],
    ['somewhere', 'general.chat'],
    [undefined, 'general.chat'],
  ])('source of a message from %s', (type, key) => expect(messageSource(type)[0]).toBe(key));

  it('sends each kind by the server name and badges the unknown ones by their type', () => {
    expect((['All', 'Tasks', 'Docs', 'Files', 'Messages'] as const).map(filterOf)).toEqual(['All', 'Task', 'Docs', 'File', 'Messages']);
    expect(kindBadge('Message')).toEqual({ key: 'general.message', className: 'text-yellow' });
    expect(kindBadge('Space').key).toBeUndefined();
  });

  it('bounds a day from its first to its last instant, in local time', () => {
    const d = new Date(2025, 4, 7, 15, 30);
    expect(new Date(dayStart(d))).toEqual(new Date(2025, 4, 7));
    expect(new Date(dayEnd(d))).toEqual(new Date(2025, 4, 7, 23, 59, 59, 999));
  });
});
