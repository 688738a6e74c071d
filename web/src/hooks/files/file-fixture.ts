// Test fixture: file and folder records as the server answers them, with every field of their field lists.
import { ME } from '../users/workspace-fixture';

type Rec = Record<string, any>;

export const SPACE = '5eed00000000000000000020';

export function fileRecord(id: string, name: string, extra: Rec = {}): Rec {
  return {
    __typename: 'File',
    id,
    name,
    type: 'text/plain',
    shared: false,
    size: 100,
    url: null,
    base64: null,
    duration: null,
    location: `t/${SPACE}/files/${id}`,
    category: 'document',
    folder: null,
    author: { __typename: 'User', id: ME },
    project: { __typename: 'Project', id: SPACE },
    privat: null,
    task: null,
    meetingroom: null,
    report: null,
    transcription: null,
    createdAt: '2026-01-01T00:00:00.000Z',
    deletedAt: null,
    ...extra,
  };
}

export function folderRecord(id: string, name: string, parent: string | null = null, extra: Rec = {}): Rec {
  return {
    __typename: 'Folder',
    id,
    type: 'files',
    name,
    upfolder: parent ? { __typename: 'Folder', id: parent } : null,
    project: { __typename: 'Project', id: SPACE },
    deletedAt: null,
    ...extra,
  };
}
