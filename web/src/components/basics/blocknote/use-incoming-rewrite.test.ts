import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { clearExpectedAiRewrite, expectAiRewrite } from '../../../hooks/ai/ai-rewrite-expectations';
import { acceptPendingEdit, discardPendingEdit } from '../../../hooks/ai/use-ai-edit-review';
import { useAiEditStore } from '../../stores/ai-edit-state';
import { registerLiveEditor, unregisterLiveEditor } from './editor-registry';
import { SETTLE_MS, watchIncomingRewrite } from './use-incoming-rewrite';

const ROOM = 'doc1';
const block = (text: string, id = text) => ({ id, type: 'paragraph', props: {}, content: [{ type: 'text', text, styles: {} }], children: [] });

/**
 * This client's document and a remote one (a collaborator, or the assistant writing over the server); the body is
 * a list of lines, each one paragraph.
 */
function setup() {
  const local = new Y.Doc();
  const remote = new Y.Doc();
  const provider = {};
  const lines = () => local.getArray<string>('lines').toArray();
  const editor = { get document() { return lines().map((l) => block(l)); } };
  // Remote changes reach the local document with the connection as their origin.
  remote.on('update', (u: Uint8Array) => Y.applyUpdate(local, u, provider));
  local.on('update', (u: Uint8Array, origin: unknown) => {
    if (origin !== provider) Y.applyUpdate(remote, u, 'local');
  });
  local.getArray<string>('lines').push(['Intro', 'Body']);
  registerLiveEditor(ROOM, editor);
  const stop = watchIncomingRewrite({ room: ROOM, doc: local, provider, scope: local.getArray('lines'), blocks: () => editor.document });
  const remoteLines = remote.getArray<string>('lines');
  return { local, remote, remoteLines, lines, editor, stop };
}

describe('incoming rewrites', () => {
  let env: ReturnType<typeof setup>;
  beforeEach(() => {
    vi.useFakeTimers();
    useAiEditStore.setState({ pendingEdit: null });
    env = setup();
  });
  afterEach(() => {
    env.stop();
    unregisterLiveEditor(ROOM, env.editor);
    clearExpectedAiRewrite(ROOM);
    vi.useRealTimers();
  });

  it('a remote change nobody asked the assistant about never shows a review', () => {
    env.remoteLines.push(['From a collaborator']);
    vi.advanceTimersByTime(SETTLE_MS * 2);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
  });

  it('two bursts 500 ms apart after a request are staged once, 800 ms after the second', () => {
    expectAiRewrite(ROOM);
    env.remoteLines.delete(1, 1);
    vi.advanceTimersByTime(500);
    env.remoteLines.push(['Rewritten body']);
    vi.advanceTimersByTime(SETTLE_MS - 1);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
    vi.advanceTimersByTime(1);
    const edit = useAiEditStore.getState().pendingEdit!;
    expect(edit).toMatchObject({ editorId: ROOM, source: 'incoming' });
    expect(edit.restoreBlocks!.map((b) => b.id)).toEqual(['Intro', 'Body']);
  });

  it('a rewrite whose words equal the body before stages nothing', () => {
    expectAiRewrite(ROOM);
    env.remoteLines.delete(0, 2);
    env.remoteLines.push(['Intro', 'Body']);
    vi.advanceTimersByTime(SETTLE_MS);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
  });

  it("discarding takes back only the assistant's changes: a collaborator's line typed meanwhile stays", () => {
    expectAiRewrite(ROOM);
    env.remoteLines.delete(1, 1);
    env.remoteLines.insert(1, ['AI body']);
    vi.advanceTimersByTime(SETTLE_MS);
    expect(useAiEditStore.getState().pendingEdit).not.toBeNull();
    // While the review is open, a collaborator adds a line and this user types one.
    env.remoteLines.push(['Collaborator line']);
    env.local.getArray<string>('lines').push(['My line']);
    discardPendingEdit();
    expect(env.lines()).toEqual(['Intro', 'Body', 'Collaborator line', 'My line']);
    // The undo is an ordinary edit: the other side sees it too.
    expect(env.remoteLines.toArray()).toEqual(['Intro', 'Body', 'Collaborator line', 'My line']);
  });

  it('accepting keeps the rewrite and records the body as an AI version', async () => {
    expectAiRewrite(ROOM);
    env.remoteLines.insert(2, ['AI addition']);
    vi.advanceTimersByTime(SETTLE_MS);
    const written: [string, string][] = [];
    await acceptPendingEdit(async (doc, content) => void written.push([doc, content]));
    expect(env.lines()).toEqual(['Intro', 'Body', 'AI addition']);
    expect(useAiEditStore.getState().pendingEdit).toBeNull();
    expect(written.map(([doc, content]) => [doc, JSON.parse(content).map((b: { id: string }) => b.id)])).toEqual([[ROOM, ['Intro', 'Body', 'AI addition']]]);
    // Kept: later remote changes are no longer taken back by anything.
    env.remoteLines.push(['Later']);
    expect(env.lines()).toEqual(['Intro', 'Body', 'AI addition', 'Later']);
  });
});
