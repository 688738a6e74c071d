import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { ToastParams } from '../../../../../vestrel';
import { registerDialogService } from '../../../../../vestrel/service/global-service';

// The store answers per file name: "down" is refused by the store, "unrecorded" by the file records.
const uploadFileToGcs = vi.hoisted(() => vi.fn(async (file: File) => (file.name.startsWith('down') ? null : {})));
const setFile = vi.hoisted(() =>
  vi.fn(async ({ variables }: { variables: { name: string; location: string } }) => {
    if (variables.name.startsWith('unrecorded')) throw new Error('refused');
    return { data: { setFile: { id: `file-${variables.name}`, name: variables.name } } };
  }),
);
vi.mock('../../../../../hooks/files/use-file-uploader', () => ({ useFileUploader: () => ({ uploadFileToGcs }) }));
vi.mock('../../../../../hooks/files/use-file-create', () => ({ useFileCreate: () => ({ setFile }) }));
vi.mock('../../../../../hooks/files/use-file-delete', () => ({ useFileDelete: () => ({ delFile: vi.fn() }) }));
vi.mock('../../../../../hooks/teams/use-team-current', () => ({ useTeamCurrent: () => ({ team: { id: 'team-1' } }) }));
vi.mock('../../../../../utils/helpers/file-preview', () => ({
  generateFilePreview: async (file: File) => ({ type: file.type, category: 'document', duration: null, thumbnail: null, base64: null, blob: null }),
  retype: (file: File) => file,
}));

import { useUploadFile } from './use-upload-file';

let toasts: ToastParams[];
beforeEach(() => {
  toasts = [];
  uploadFileToGcs.mockClear();
  setFile.mockClear();
  registerDialogService({ openDialog: () => undefined, showToast: (p) => toasts.push(p) });
});
afterEach(() => registerDialogService(null));

const file = (name: string) => new File(['x'], name, { type: 'text/plain' });
const TASK = { id: 'task-1', files: [{ id: 'old' }] };

async function upload(names: string[], saved = true) {
  const edit = vi.fn();
  const { result } = renderHook(() => useUploadFile(edit, 'space-1', TASK as never, saved));
  await act(() => result.current.uploadFile(names.map(file)));
  return edit;
}

describe('task file uploads', () => {
  it('attaches every file of the batch at once, each recorded for the task under its own route', async () => {
    const edit = await upload(['a.txt', 'b.txt', 'c.txt']);
    expect(edit).toHaveBeenCalledTimes(1);
    expect(edit.mock.calls[0][0].files.map((f: { id: string }) => f.id)).toEqual(['old', 'file-a.txt', 'file-b.txt', 'file-c.txt']);
    const variables = setFile.mock.calls.map((c) => c[0].variables as unknown as Record<string, unknown>);
    expect(variables.every((v) => v.task === 'task-1' && v.project === 'space-1')).toBe(true);
    expect(new Set(variables.map((v) => v.location)).size).toBe(3);
    expect(variables[0].location).toMatch(/^team-1\/space-1\/files\/[0-9a-f-]{36}$/);
    expect(toasts).toEqual([]);
  });

  it('attaches what made it and reports each file that did not; a file the store refused is never recorded', async () => {
    const edit = await upload(['a.txt', 'down.txt', 'unrecorded.txt', 'd.txt']);
    expect(edit.mock.calls[0][0].files.map((f: { id: string }) => f.id)).toEqual(['old', 'file-a.txt', 'file-d.txt']);
    expect(setFile.mock.calls.map((c) => c[0].variables.name)).not.toContain('down.txt');
    expect(toasts.map((t) => [t.variant, t.description])).toEqual([
      ['error', 'down.txt'],
      ['error', 'unrecorded.txt'],
    ]);
  });

  it('changes nothing when every file failed', async () => {
    const edit = await upload(['down.txt']);
    expect(edit).not.toHaveBeenCalled();
    expect(toasts).toHaveLength(1);
  });

  it('records a new task’s files without the task, which gets them with its creation', async () => {
    const edit = await upload(['a.txt'], false);
    expect(setFile.mock.calls[0][0].variables).toMatchObject({ task: null });
    expect(edit).toHaveBeenCalledTimes(1);
  });
});
