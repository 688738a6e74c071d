import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { GET_FILES } from '../../../../js/graphql/lists';
import { GET_PROJECTS } from '../../../../js/graphql/spaces';
import { GET_USER } from '../../../../js/graphql/workspace';
import { ME, fakeServer, fullUser, space, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { useAiBarStore } from '../../../stores/ai-bar-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useAiBarTarget } from './use-ai-bar-target';

watchSignedInPage();

const WEB = '5eed00000000000000000011';

/** A file of the Web space as the files page's list brings it. */
const listedFile = {
  __typename: 'File', id: 'f1', name: 'Roadmap.pdf', type: 'application/pdf', shared: false, size: 100, url: null, base64: null, duration: null,
  location: `t/${WEB}/files/u1`, category: 'document', folder: null, author: { __typename: 'User', id: ME }, project: { __typename: 'Project', id: WEB },
  privat: null, task: null, meetingroom: null, report: null, transcription: null, createdAt: '2026-01-01T00:00:00.000Z', deletedAt: null,
};

async function setup(route: string) {
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getProjects: () => [space(WEB, 'Web', [ME])],
    getUsers: () => [user(ME, 'Dana')],
    getFiles: () => [listedFile],
  });
  await Promise.all([GET_USER, GET_PROJECTS].map((query) => server.client.query({ query })));
  const rendered = renderHook(() => useAiBarTarget(), { wrapper: wrapper(server, route) });
  return Object.assign(rendered, { server });
}

const kinds = (r: { current: ReturnType<typeof useAiBarTarget> }) => r.current.targets.map((t) => t.kind);

describe('what the AI bar asks about', () => {
  beforeEach(() => useAiBarStore.setState({ targetOverride: undefined }));

  it("on a space's task board it offers all spaces and the space, prefers the space, in the tasks section", async () => {
    const { result } = await setup(`/${WEB}/tasks`);
    await waitFor(() => expect(kinds(result)).toEqual(['workspace', 'space']));
    expect(result.current.target).toMatchObject({ kind: 'space', label: 'Web', spaceId: WEB });
    expect(result.current.section).toBe('tasks');
  });

  it('an open task dialog is preferred; picking all spaces holds only while it is offered', async () => {
    const { result } = await setup(`/${WEB}/docs`);
    act(() => useDashboardStore.getState().setModal('task', { id: 't1', name: 'Fix login' }));
    await waitFor(() => expect(result.current.target).toMatchObject({ kind: 'task', label: 'Fix login', itemId: 't1', editorId: 't1' }));
    expect(kinds(result)).toEqual(['workspace', 'space', 'task']);
    act(() => useAiBarStore.getState().setTargetOverride('workspace'));
    expect(result.current.target).toMatchObject({ kind: 'workspace', label: 'All spaces' });
    // A kind that is not on offer falls back to the preferred target.
    act(() => useAiBarStore.getState().setTargetOverride('doc'));
    expect(result.current.target.kind).toBe('task');
    act(() => useDashboardStore.getState().setModal());
  });

  it("a document's page makes the doc the target, untitled until its name is known", async () => {
    const { result } = await setup(`/${WEB}/docs/d/doc1`);
    await waitFor(() => expect(result.current.target).toMatchObject({ kind: 'doc', label: 'Untitled', itemId: 'doc1', editorId: 'doc1' }));
    expect(result.current.section).toBe('docs');
  });

  it("a file previewed from a list is named by its record", async () => {
    const { result, server } = await setup(`/${WEB}/files`);
    await server.client.query({ query: GET_FILES, variables: { project: WEB, offset: 0, limit: 20 } });
    act(() => useDashboardStore.getState().setGallery('f1'));
    await waitFor(() => expect(result.current.target).toMatchObject({ kind: 'file', label: 'Roadmap.pdf', itemId: 'f1' }));
    act(() => useDashboardStore.setState({ gallery: undefined }));
  });
});
