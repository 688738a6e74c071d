import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { GET_TEAM } from '../../js/graphql/workspace';
import { imageUrlToFile } from '../../utils/helpers/image-conversion';
import { SHOW_TOAST_EVENT, type ToastParams } from '../../vestrel/service/dialog-context';
import { fakeServer, ME, SEED_TEAM, signIn, signOut, team, user, wrapper } from '../users/workspace-fixture';
import { useImageUrlActions } from './use-image-url-actions';

const PNG_DATA = 'data:image/png;base64,iVBORw0KGgo=';

describe('imageUrlToFile', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('decodes a data URL under the alt text, its extension from its type', async () => {
    const file = (await imageUrlToFile(PNG_DATA, 'Chart'))!;
    expect([file.name, file.type, file.size]).toEqual(['Chart.png', 'image/png', 8]);
    expect((await imageUrlToFile('data:image/svg+xml,%3Csvg%2F%3E'))!.name).toMatch(/^ai-image-\d+\.svg$/);
  });

  it('takes a fetched picture under its own type', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('GIF89a', { headers: { 'content-type': 'image/gif' } })));
    const file = (await imageUrlToFile('https://img.test/a', 'cat'))!;
    expect([file.name, file.type]).toEqual(['cat.gif', 'image/gif']);
  });
});

/** The browser's PUT: every send answers with `status`. */
function putsAnswer(status: number) {
  const sent: string[] = [];
  class Xhr {
    status = 0;
    upload = {};
    onload?: () => void;
    url = '';
    open(_m: string, url: string) {
      this.url = url;
    }
    setRequestHeader() {}
    send() {
      sent.push(this.url);
      queueMicrotask(() => {
        this.status = status;
        this.onload?.();
      });
    }
  }
  vi.stubGlobal('XMLHttpRequest', Xhr);
  return sent;
}

describe('saving a picture to the files', () => {
  let toasts: ToastParams[];
  const onToast = (e: Event) => toasts.push((e as CustomEvent<ToastParams>).detail);
  beforeEach(() => {
    signIn();
    toasts = [];
    window.addEventListener(SHOW_TOAST_EVENT, onToast);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    signOut();
    window.removeEventListener(SHOW_TOAST_EVENT, onToast);
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  async function save(status: number) {
    const server = fakeServer({
      getTeam: () => team(SEED_TEAM, 'Demo', 'app', [ME]),
      getUsers: () => [user(ME, 'Dana')],
      signedUploadURL: (v) => ({ original: `/store/${v.filename}?sig`, thumbnail: `/store/${v.filename}_preview?sig` }),
      setFile: (v) => ({ __typename: 'File', id: 'f1', ...v }),
    });
    await server.client.query({ query: GET_TEAM });
    const puts = putsAnswer(status);
    const { result } = renderHook(() => useImageUrlActions({ src: PNG_DATA, alt: 'Chart' }), { wrapper: wrapper(server, '/overview') });
    await act(() => result.current.handleSave());
    return { server, puts, result };
  }

  it('stores the bytes under the team\'s AI files, registers them as an image and says so', async () => {
    const { server, puts } = await save(200);
    expect(puts).toEqual([expect.stringMatching(new RegExp(`^/store/${SEED_TEAM}/ai-files/[0-9a-f-]{36}\\?sig$`))]);
    const registered = server.calls.filter((c) => c.operation === 'SetFile').map((c) => c.variables);
    expect(registered).toEqual([expect.objectContaining({ name: 'Chart.png', type: 'image/png', category: 'image', location: expect.stringContaining(`${SEED_TEAM}/ai-files/`) })]);
    expect(toasts.at(-1)).toMatchObject({ variant: 'success', title: 'Saved', description: 'Image added to your files' });
  });

  it('a PUT the store refuses registers nothing and shows no "Saved"', async () => {
    const { server, result } = await save(500);
    expect(server.calls.filter((c) => c.operation === 'SetFile')).toEqual([]);
    expect(toasts.map((t) => t.title)).toEqual(['Error']);
    expect(toasts[0]).toMatchObject({ variant: 'warning', description: 'Could not save image. Try downloading instead.' });
    expect(result.current.saving).toBe(false);
  });
});
