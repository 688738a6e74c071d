import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

vi.mock('../../utils/tracking/tracker', () => ({ track: () => undefined }));

import { useChatStore } from '../../components/stores/chat-state';
import { GET_AI_MESSAGES } from '../../js/graphql/lists';
import type { MessageAI } from '../../js/types';
import type { ToastParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { fakeServer, signIn, signOut, wrapper, type FakeServer } from '../users/workspace-fixture';
import { registerLiveEditor, unregisterLiveEditor } from '../../components/basics/blocknote/editor-registry';
import { clearExpectedAiRewrite, peekExpectedAiRewrite } from './ai-rewrite-expectations';
import { useAiStream } from './use-ai-stream';

const CHAT = 'c0000000000000000000000a';
const SCOPE = { spaceId: 's1', category: 'tasks', itemId: 't1', action: 'summarize' };

const initialProgress = useChatStore.getState();
let toasts: ToastParams[];
let errors: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  signIn();
  toasts = [];
  registerDialogService({ openDialog: () => undefined, showToast: (p) => toasts.push(p) });
  useChatStore.setState(initialProgress, true);
  errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  signOut();
  registerDialogService(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** The answer's body, fed by the test. */
function answerBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const stream = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  return {
    stream,
    send: (text: string) => controller.enqueue(new TextEncoder().encode(text)),
    end: () => controller.close(),
    fail: () => controller.error(new TypeError('network error')),
  };
}

/** api/brain answers with `response`; the requests' bodies are kept. */
function brain(response: () => Response) {
  const asked: Record<string, unknown>[] = [];
  vi.stubGlobal('fetch', vi.fn(async (_url: string, init: RequestInit) => {
    asked.push(JSON.parse(String(init.body)));
    return response();
  }));
  return asked;
}

async function conversation() {
  let n = 0;
  const server = fakeServer({
    getAiMessages: () => [],
    setAiMessage: (v) => ({
      __typename: 'MessageAI', id: `server${++n}`.padEnd(24, '0'), body: v.body, type: v.type, createdAt: new Date(Date.now() + n).toISOString(),
      spaceId: v.spaceId ?? null, category: v.category ?? null, itemId: v.itemId ?? null, action: v.action ?? null,
    }),
  });
  await server.client.query({ query: GET_AI_MESSAGES, variables: { aiconversation: CHAT } });
  const hook = renderHook(() => useAiStream(CHAT), { wrapper: wrapper(server) });
  return { server, hook };
}

const listed = (server: FakeServer) =>
  server.client.readQuery<{ getAiMessages: MessageAI[] }>({ query: GET_AI_MESSAGES, variables: { aiconversation: CHAT } }, true)?.getAiMessages ?? [];
const saved = (server: FakeServer) => server.calls.filter((c) => c.operation === 'SetAiMessage').map((c) => c.variables);

describe('a question to the assistant', () => {
  it('saves the question, shows the steps and the answer as they stream, then saves the full answer with the same scope', async () => {
    const body = answerBody();
    const asked = brain(() => new Response(body.stream));
    const { server, hook } = await conversation();
    const onEnd = vi.fn();
    // The task the question is about is open in an editor.
    const editor = { document: [{ id: 'b1', type: 'paragraph' }] };
    registerLiveEditor(SCOPE.itemId, editor);
    let done!: Promise<void>;
    act(() => {
      done = hook.result.current.requestAI({ message: 'What is late?', onEnd, ...SCOPE });
    });

    // The question at once, the status, and the empty answer only a moment later.
    expect(listed(server).map((m) => [m.type, m.body])).toEqual([['user', 'What is late?']]);
    expect(hook.result.current.loading).toBe(true);
    expect(useChatStore.getState().loadingStatus).toBe('Thinking…');
    await waitFor(() => expect(listed(server)[0]).toMatchObject({ id: 'preview', type: 'ai', body: '' }));
    expect(listed(server).map((m) => m.type)).toEqual(['ai', 'user']);
    expect(asked).toEqual([{ message: 'What is late?', conversation: CHAT, ...SCOPE }]);

    body.send('bootstrapping: {"stage":"bootstrap","phase":"indexing"}\nloading: Reading\nthinking: {"label":"Reading","status":"active"}\n');
    await waitFor(() => expect(useChatStore.getState().thinkingSteps).toEqual([{ label: 'Reading', status: 'active' }]));
    expect(useChatStore.getState()).toMatchObject({ loadingStatus: 'Reading', bootstrapEvent: { phase: 'indexing' } });

    body.send('thinking: {"label":"Reading","status":"completed","duration":1}\nbootstrapping: {"stage":"bootstrap","phase":"ready"}\ndata: "Nothing is \\"late\\"');
    body.send('"\ndata: "\\nAll good."\n');
    await waitFor(() => expect(listed(server)[0].body).toBe('Nothing is "late"\nAll good.'));
    expect(useChatStore.getState().bootstrapEvent).toBeNull();
    body.end();
    await act(() => done);

    expect(saved(server)).toEqual([
      { body: 'What is late?', type: 'user', aiconversation: CHAT, ...SCOPE },
      { body: 'Nothing is "late"\nAll good.', type: 'ai', aiconversation: CHAT, ...SCOPE },
    ]);
    expect(listed(server).map((m) => [m.type, m.body])).toEqual([
      ['ai', 'Nothing is "late"\nAll good.'],
      ['user', 'What is late?'],
    ]);
    expect(useChatStore.getState()).toMatchObject({
      loadingStatus: null,
      thinkingSteps: [],
      bootstrapEvent: null,
      lastThinkingResult: { seconds: 1, steps: [{ label: 'Reading', status: 'completed', duration: 1 }], messageId: 'latest' },
    });
    expect(hook.result.current.loading).toBe(false);
    expect(onEnd).toHaveBeenCalledTimes(1);
    // A rewrite of that task arriving now counts as this question's answer.
    expect(peekExpectedAiRewrite(SCOPE.itemId)?.before).toBe(JSON.stringify(editor.document));
    unregisterLiveEditor(SCOPE.itemId, editor);
    clearExpectedAiRewrite(SCOPE.itemId);
  });

  it('runs to its end when its view closes mid-answer: the answer is saved, the preview and the progress cleared', async () => {
    const body = answerBody();
    brain(() => new Response(body.stream));
    const { server, hook } = await conversation();
    const onEnd = vi.fn();
    let done!: Promise<void>;
    act(() => {
      done = hook.result.current.requestAI({ message: 'What is late?', onEnd });
    });
    await waitFor(() => expect(listed(server)[0]).toMatchObject({ id: 'preview' }));
    // A long answer arrives whole; closing the bubble while it is still being revealed loses none of it.
    const text = 'word '.repeat(2000);
    body.send(`loading: Reading\nthinking: {"label":"Reading","status":"active"}\ndata: "${text}"\n`);
    body.end();
    const shown = () => listed(server)[0]?.body?.length ?? 0;
    await waitFor(() => expect(shown()).toBeGreaterThan(0));
    expect(shown()).toBeLessThan(text.length);
    hook.unmount();
    await done;

    expect(saved(server)).toEqual([
      { body: 'What is late?', type: 'user', aiconversation: CHAT },
      { body: text, type: 'ai', aiconversation: CHAT },
    ]);
    expect(listed(server).map((m) => [m.type, m.body])).toEqual([
      ['ai', text],
      ['user', 'What is late?'],
    ]);
    expect(useChatStore.getState()).toMatchObject({ loadingStatus: null, thinkingSteps: [], bootstrapEvent: null });
    expect(onEnd).toHaveBeenCalledTimes(1);
  });

  it('deep thinking adds deepThiking; absent scope fields are left out of the request and the messages', async () => {
    const asked = brain(() => new Response('data: "ok"\n'));
    const { server, hook } = await conversation();
    await act(() => hook.result.current.requestAI({ message: 'Hi', proMode: true, category: 'workspace' }));
    expect(asked).toEqual([{ message: 'Hi', conversation: CHAT, category: 'workspace', deepThiking: true }]);
    expect(saved(server)).toEqual([
      { body: 'Hi', type: 'user', aiconversation: CHAT, category: 'workspace' },
      { body: 'ok', type: 'ai', aiconversation: CHAT, category: 'workspace' },
    ]);
  });

  it.each<[string, () => Response | Promise<Response>, (toasts: ToastParams[]) => void]>([
    ['a rate limit', () => new Response(JSON.stringify({ details: { message: 'Wait a minute' } }), { status: 429 }), (t) => expect(t).toMatchObject([{ title: 'Rate Limit Exceeded', description: 'Wait a minute' }])],
    ['a server error', () => new Response('oops', { status: 500 }), (t) => expect(t).toEqual([])],
    ['an answer without a body', () => new Response(null, { status: 200 }), (t) => expect(t).toEqual([])],
    [
      'a stream that breaks after part of the answer',
      () => {
        const body = answerBody();
        body.send('data: "Half an ans"\n');
        setTimeout(() => body.fail(), 30);
        return new Response(body.stream);
      },
      (t) => expect(t).toEqual([]),
    ],
  ])('%s keeps the question, saves no answer and leaves no preview', async (_name, answer, checkToasts) => {
    brain(answer as () => Response);
    const { server, hook } = await conversation();
    const onEnd = vi.fn();
    await act(() => hook.result.current.requestAI({ message: 'Why?', onEnd }));
    expect(saved(server)).toEqual([{ body: 'Why?', type: 'user', aiconversation: CHAT }]);
    expect(listed(server).map((m) => [m.type, m.body])).toEqual([['user', 'Why?']]);
    expect(useChatStore.getState()).toMatchObject({ loadingStatus: null, thinkingSteps: [], bootstrapEvent: null, lastThinkingResult: null });
    expect(hook.result.current.loading).toBe(false);
    expect(onEnd).toHaveBeenCalledTimes(1);
    checkToasts(toasts);
    expect(errors).toHaveBeenCalled();
  });
});
