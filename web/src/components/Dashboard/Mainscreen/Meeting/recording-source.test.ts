import { describe, expect, it } from 'vitest';
import { getRecordingSourceLabel, hasText, recordingSourcePath, resolveRecordingSource } from './recording-source';

const t = (_key: string, text: string) => text;

describe('resolveRecordingSource', () => {
  it.each([
    ['a private conversation before everything', { privat: { id: 'p' }, task: { id: 't' }, meetingroom: { id: 'm' }, project: { id: 's' } }, { type: 'private', id: 'p' }],
    ['a task before its space', { task: { id: 't' }, project: { id: 's' } }, { type: 'task', id: 't' }],
    ['a meeting room before its space', { meetingroom: { id: 'm' }, project: { id: 's' } }, { type: 'meetingroom', id: 'm' }],
    ['a space alone', { project: { id: 's' } }, { type: 'space', id: 's' }],
    ['nothing', { privat: null, task: null }, null],
  ])('%s', (_name, file, expected) => {
    expect(resolveRecordingSource(file as never)).toEqual(expected);
  });

  it('labels each source, "Unknown" without one, and leads to the space or the chat', () => {
    expect(getRecordingSourceLabel({ type: 'meetingroom', id: 'm' }, t)).toBe('Meeting Room');
    expect(getRecordingSourceLabel(null, t)).toBe('Unknown');
    expect(recordingSourcePath({ type: 'space', id: 's' })).toBe('/s');
    expect(recordingSourcePath({ type: 'task', id: 't' })).toBe('/chats/t');
  });

  it('counts a text of only spaces as none', () => {
    expect([hasText(' \n '), hasText(null), hasText('# Notes')]).toEqual([false, false, true]);
  });
});
