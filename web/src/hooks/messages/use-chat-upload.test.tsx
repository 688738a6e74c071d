import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useChatStore } from '../../components/stores/chat-state';
import { GET_TEAM } from '../../js/graphql/workspace';
import type { ChatItemType } from '../../js/types';
import { ME, SEED_TEAM, fakeServer, fullUser, team, watchSignedInPage, wrapper } from '../users/workspace-fixture';
import { retryUpload, useChatUpload } from './use-chat-upload';

// The bytes' way to the file store is the uploader's business; here it always arrives.
vi.mock('../files/use-file-uploader', () => ({ useFileUploader: () => ({ uploadFileToGcs: async () => ({ thumbnailPath: null }) }) }));
vi.mock('../../utils/helpers/file-preview', async (real) => ({
  ...(await real<object>()),
  generateFilePreview: async (file: File) => ({ type: file.type, base64: null, duration: null, category: 'document', thumbnail: null }),
}));

watchSignedInPage();

const PRIVAT = '5eed00000000000000000031';
const chat = { __typename: 'Privat', id: PRIVAT, type: 'private' } as unknown as ChatItemType;

const fileRecord = (v: Record<string, unknown>, id: string) => ({
  __typename: 'File', id, name: v.name, type: v.type, shared: false, size: v.size, url: null, base64: null, duration: null, location: v.location,
  category: 'document', folder: null, author: { __typename: 'User', id: ME }, project: null, privat: { __typename: 'Privat', id: PRIVAT }, task: null,
  meetingroom: null, report: null, transcription: null, createdAt: '2026-01-01T00:00:00.000Z', deletedAt: null,
});

describe('a chat upload whose message failed', () => {
  it('is retried with the file record it already made: the file is registered once', async () => {
    let messages = 0;
    let files = 0;
    const server = fakeServer({
      getTeam: () => team(SEED_TEAM, 'Demo', 'app', [ME]),
      getUser: () => fullUser(ME, 'Dana'),
      setFile: (v) => fileRecord(v, `file${++files}`),
      setMessage: (v) =>
        ++messages === 1
          ? new Error('The server is busy')
          : { __typename: 'Message', id: v.id, body: v.body, type: 'file', deleted: false, entities: [], createdAt: '2026-01-01T00:00:00.000Z', author: null, file: { __typename: 'File', id: v.file }, privat: { __typename: 'Privat', id: PRIVAT }, meetingroom: null, project: null, task: null, parent: null, parentId: null, replies: [], reactions: [] },
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    // The route names the team: it is known before the upload starts.
    await server.client.query({ query: GET_TEAM });
    const { result } = renderHook(() => useChatUpload(chat), { wrapper: wrapper(server) });

    await act(() => result.current.onUploadImage({ target: { files: [new File(['hello'], 'notes.txt', { type: 'text/plain' })] } }));
    const row = () => useChatStore.getState().previewMessages[0];
    await waitFor(() => expect(row()?.file?.failed).toBe(true));
    expect(server.calls.filter((c) => c.operation === 'SetFile')).toHaveLength(1);

    act(() => void retryUpload(row().id));
    await waitFor(() => expect(useChatStore.getState().previewMessages).toEqual([]));
    expect(server.calls.filter((c) => c.operation === 'SetFile')).toHaveLength(1);
    const sent = server.calls.filter((c) => c.operation === 'SetMessage').map((c) => c.variables.file);
    expect(sent).toEqual(['file1', 'file1']);
  });
});
