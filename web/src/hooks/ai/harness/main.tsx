// Development and test page: one AI conversation with its saved messages, the answer's preview and the
// assistant's progress, a composer that asks through the conversation stream, and a button that starts a
// new conversation, so browser tests can act as a user would. `window.harness.bench()` times the reading of
// the stand-in's benchmark answer while this page is mounted.
import { useEffect, useState } from 'react';
import type { ApolloClient } from '@apollo/client';
import { createRoot } from 'react-dom/client';
import { ApolloProvider, useApolloClient, useQuery } from '@apollo/client/react';
import { BrowserRouter } from 'react-router';
import '../../../utils/i18n';
import { ThinkingSteps } from '../../../components/basics/ThinkingSteps';
import { useChatStore } from '../../../components/stores/chat-state';
import { GET_AI_MESSAGES } from '../../../js/graphql/lists';
import type { MessageAI } from '../../../js/types';
import { clearAiPreviewCache, setAiPreviewCache, updateAiPreviewCache } from '../../../utils/cache-update';
import { createGraphqlClient } from '../../../utils/data-layer/client';
import { ThemeProvider } from '../../../vestrel';
import { applyBrainValues, readBrainStream } from '../brain-stream';
import { useAiConversationsCreate } from '../use-ai-conversations-create';
import { useAiStream } from '../use-ai-stream';
import { createTextSmoother } from '../use-text-smoother';

document.title = 'Assistant harness';

const chatOf = () => new URLSearchParams(window.location.search).get('chat') ?? '';

function Progress() {
  const loadingStatus = useChatStore((s) => s.loadingStatus);
  const thinkingSteps = useChatStore((s) => s.thinkingSteps);
  const lastThinkingResult = useChatStore((s) => s.lastThinkingResult);
  return (
    <section aria-label="Progress">
      {(loadingStatus !== null || thinkingSteps.length > 0) && <ThinkingSteps steps={thinkingSteps} loadingStatus={loadingStatus} />}
      {lastThinkingResult && (
        <p data-testid="thinking-result">{`Thought for ${lastThinkingResult.seconds}s in ${lastThinkingResult.steps.length} steps`}</p>
      )}
    </section>
  );
}

function Conversation({ chat }: { chat: string }) {
  const { data } = useQuery(GET_AI_MESSAGES, { variables: { aiconversation: chat } });
  const messages = ((data as { getAiMessages?: MessageAI[] } | undefined)?.getAiMessages ?? []) as MessageAI[];
  const { loading, requestAI } = useAiStream(chat);
  const [question, setQuestion] = useState('');
  const [deep, setDeep] = useState(false);
  return (
    <main data-chat={chat} className="flex max-w-[720px] flex-col gap-3 p-4">
      <ol className="flex flex-col gap-2">
        {/* Newest first in the cache; read top to bottom. */}
        {[...messages].reverse().map((m) => (
          <li key={m.id} data-testid="ai-message" data-id={m.id} data-type={m.type} style={{ whiteSpace: 'pre-wrap' }}>
            {m.body}
          </li>
        ))}
      </ol>
      <Progress />
      <form
        onSubmit={(event) => {
          event.preventDefault();
          if (!question.trim()) return;
          void requestAI({ message: question.trim(), proMode: deep, category: 'workspace' });
          setQuestion('');
        }}
      >
        <input aria-label="Question" value={question} onChange={(e) => setQuestion(e.target.value)} />
        <label>
          <input type="checkbox" checked={deep} onChange={(e) => setDeep(e.target.checked)} />
          Deep thinking
        </label>
        <button type="submit" disabled={loading}>
          Ask
        </button>
      </form>
    </main>
  );
}

function Page() {
  const [chat, setChat] = useState(chatOf);
  const { setAiConversation, creatingConversation } = useAiConversationsCreate();
  const open = (id: string) => {
    window.history.replaceState(null, '', `?chat=${id}`);
    setChat(id);
  };
  return (
    <>
      <button disabled={creatingConversation} onClick={() => void setAiConversation({ onCreated: open })}>
        New conversation
      </button>
      {chat && <Conversation key={chat} chat={chat} />}
      <Bench chat={chat} />
    </>
  );
}

function chunked(bytes: Uint8Array, size: number): ReadableStream<Uint8Array> {
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) controller.close();
      else controller.enqueue(bytes.slice(at, (at += size)));
    },
  });
}

const MB = 1 << 20;
const perSecond = (r: { ms: number; bytes: number }) => Math.round((r.bytes / MB / (r.ms / 1000)) * 10) / 10;

/**
 * Reads an answer into the mounted page as the conversation stream does: progress into the chat store, text
 * into the smoother and from it into the preview. Timed from the first read to the stream's end.
 */
async function readInto(client: ApolloClient, chat: string, body: ReadableStream<Uint8Array>) {
  const progress = useChatStore.getState();
  setAiPreviewCache(client, chat, '');
  const smoother = createTextSmoother((text) => updateAiPreviewCache(client, chat, text));
  let bytes = 0;
  const counted = body.pipeThrough(
    new TransformStream<Uint8Array, Uint8Array>({
      transform: (chunk, out) => {
        bytes += chunk.length;
        out.enqueue(chunk);
      },
    }),
  );
  const t0 = performance.now();
  await readBrainStream(counted, (values) =>
    applyBrainValues(values, {
      setBootstrapEvent: progress.setBootstrapEvent,
      setLoadingStatus: progress.setLoadingStatus,
      setThinkingSteps: progress.setThinkingSteps,
      appendText: (text) => smoother.append(text),
    }),
  );
  const ms = performance.now() - t0;
  const text = smoother.getFinalText().length;
  smoother.stop();
  clearAiPreviewCache(client, chat);
  progress.setLoadingStatus(null);
  progress.setThinkingSteps([]);
  return { ms, bytes, text };
}

const askBench = () =>
  fetch('/api/brain', {
    method: 'POST',
    credentials: 'include',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ message: 'bench' }),
  });

/**
 * The stand-in's benchmark answer (script "bench", asked for twice): taken whole and read `runs` times from
 * memory in 16 KiB chunks, by the parser alone and into the mounted page, then read once as it comes from api/brain.
 */
async function bench(client: ApolloClient, chat: string, { runs = 5 } = {}) {
  const answer = new Uint8Array(await (await askBench()).arrayBuffer());
  const parseOnly = [];
  for (let r = 0; r < runs; r++) {
    const t0 = performance.now();
    await readBrainStream(chunked(answer, 16_384), () => undefined);
    parseOnly.push({ ms: performance.now() - t0, bytes: answer.length });
  }
  const memory = [];
  for (let r = 0; r < runs; r++) memory.push(await readInto(client, chat, chunked(answer, 16_384)));
  const network = await readInto(client, chat, (await askBench()).body!);
  const median = (list: { ms: number; bytes: number }[]) => list.map(perSecond).sort((a, b) => a - b)[Math.floor(list.length / 2)];
  return {
    bytes: answer.length,
    textChars: memory[0].text,
    parseOnlyMedianMBps: median(parseOnly),
    memoryMBps: memory.map(perSecond),
    memoryMedianMBps: median(memory),
    networkBytes: network.bytes,
    networkMBps: perSecond(network),
  };
}

/** Registers `window.harness.bench()` for the open conversation. */
function Bench({ chat }: { chat: string }) {
  const client = useApolloClient();
  useEffect(() => {
    (window as unknown as { harness: unknown }).harness = { bench: (options?: { runs?: number }) => bench(client, chat, options) };
  }, [client, chat]);
  return null;
}

const { client } = await createGraphqlClient();

createRoot(document.getElementById('root')!).render(
  <BrowserRouter>
    <ApolloProvider client={client}>
      <ThemeProvider>
        <Page />
      </ThemeProvider>
    </ApolloProvider>
  </BrowserRouter>,
);
document.body.dataset.ready = '1';
