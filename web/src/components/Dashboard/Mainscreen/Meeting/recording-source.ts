import type { File as FileRecord } from '../../../../js/types';

export type RecordingSourceType = 'private' | 'task' | 'meetingroom' | 'space';
export interface RecordingSource {
  type: RecordingSourceType;
  id: string;
}

type Owners = Pick<FileRecord, 'privat' | 'task' | 'meetingroom' | 'project'>;

/** Where a recording was made: its private conversation, task, meeting room or space, the first one set. */
export function resolveRecordingSource(file: Partial<Owners> | null | undefined): RecordingSource | null {
  if (!file) return null;
  const order: [RecordingSourceType, { id?: string | null } | null | undefined][] = [
    ['private', file.privat],
    ['task', file.task],
    ['meetingroom', file.meetingroom],
    ['space', file.project],
  ];
  for (const [type, owner] of order) if (owner?.id) return { type, id: owner.id };
  return null;
}

const LABELS: Record<RecordingSourceType, [string, string]> = {
  private: ['chats.private', 'Private'],
  task: ['taskmanagement.task', 'Task'],
  space: ['general.space', 'Space'],
  meetingroom: ['categories.meetingroom', 'Meeting Room'],
};

/** The source's label, or "Unknown" without one. */
export function getRecordingSourceLabel(source: RecordingSource | null, t: (key: string, fallback: string) => string): string {
  if (!source) return t('general.unknown', 'Unknown');
  const [key, text] = LABELS[source.type];
  return t(key, text);
}

/** Where a source's button leads: a space's page, else the conversation among the chats. */
export const recordingSourcePath = (source: RecordingSource) => (source.type === 'space' ? `/${source.id}` : `/chats/${source.id}`);

/** Whether a report or transcription has anything to show. */
export const hasText = (text: string | null | undefined) => !!text?.trim();
