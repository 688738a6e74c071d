// Development and test page: lists a space's board and a conversation from the
// cache while the live updates run, so browser tests can see what users see.
import { createRoot } from "react-dom/client";
import { gql } from "@apollo/client";
import { ApolloProvider, useQuery } from "@apollo/client/react";
import { BrowserRouter, Route, Routes } from "react-router";
import { ThemeProvider } from "../../../vestrel";
import { createGraphqlClient } from "../../data-layer/client";
import { prefetchInitialData } from "../../prefetch";
import { GET_MESSAGES } from "../../../js/graphql/messages";
import { GET_STATES_PROJECT, GET_TASKS } from "../../../js/graphql/lists";
import { SUB_TASK } from "../../../js/graphql/live";
import { GET_PROJECTS } from "../../../js/graphql/spaces";
import { messageData, taskListData } from "../../../js/types/field-lists";
import { useSubscriptions } from "../../../hooks/subscriptions";
import optimisticResponses, { generateCuid } from "../../optimistic";
import { findStateProjectInCache, updateMessageCache, updateTaskCache } from "..";
import "../../i18n";

document.title = "Live updates harness";
// The unread indicator points this icon at the unread or the plain favicon.
document.head.append(Object.assign(document.createElement("link"), { id: "favicon", rel: "icon", href: "/favicon.ico" }));

const SET_TASK = gql`
  mutation SetTask($id: ID, $name: String!, $project: ID, $stateProject: ID) {
    setTask(id: $id, name: $name, project: $project, stateProject: $stateProject) {
      ...taskListData
    }
  }
  ${taskListData}
`;
const SET_MESSAGE = gql`
  mutation SetMessage($id: ID, $body: String, $privat: ID, $type: String) {
    setMessage(id: $id, body: $body, privat: $privat, type: $type) {
      ...messageData
    }
  }
  ${messageData}
`;

const { client } = await createGraphqlClient();
await prefetchInitialData(client);

type Row = Record<string, any>;

function Column({ space, state }: { space: string; state: Row }) {
  const { data } = useQuery(GET_TASKS, { variables: { project: space, stateProject: state.id, first: 10, skip: 0 } });
  const tasks = ((data as Row | undefined)?.getTasksNew ?? []) as Row[];
  return (
    <section data-column={state.id} data-name={state.value}>
      <h3>{state.value}</h3>
      <ul>
        {tasks.map((t) => (
          <li key={t.id} data-testid="task-row" data-id={t.id}>
            {t.name}
          </li>
        ))}
      </ul>
    </section>
  );
}

function Harness({ space, privat }: { space: string; privat: string }) {
  useSubscriptions();
  const { data: states } = useQuery(GET_STATES_PROJECT, { variables: { project: space } });
  const { data: messages } = useQuery(GET_MESSAGES, { variables: { privat } });
  const { data: spaces } = useQuery(GET_PROJECTS);
  return (
    <main>
      <ul id="spaces">
        {(((spaces as Row | undefined)?.getProjects ?? []) as Row[]).map((p) => (
          <li key={p.id} data-id={p.id}>
            {p.name}
          </li>
        ))}
      </ul>
      {(((states as Row | undefined)?.getStatesProject ?? []) as Row[]).map((s) => (
        <Column key={s.id} space={space} state={s} />
      ))}
      <ol id="messages">
        {(((messages as Row | undefined)?.getMessages ?? []) as Row[]).map((m) => (
          <li key={m.id} data-testid="message-row" data-id={m.id}>
            {m.body}
          </li>
        ))}
      </ol>
    </main>
  );
}

const params = new URLSearchParams(window.location.search);
const space = params.get("space") ?? "";
const privat = params.get("privat") ?? "";

async function createTask(name: string, stateProject: string) {
  const variables = { id: generateCuid(), name, project: space, stateProject };
  try {
    await client.mutate({
      mutation: SET_TASK,
      variables,
      // The column as cached, so the optimistic answer does not blank its name.
      optimisticResponse: optimisticResponses.setTask({ ...variables, stateProject: findStateProjectInCache(client, stateProject) }) as any,
      update: (cache, { data }) => updateTaskCache(cache, (data as Row | null)?.setTask),
    });
    return { id: variables.id };
  } catch (error) {
    return { id: variables.id, error: (error as Error).message };
  }
}

async function sendMessage(text: string) {
  const me = (client.cache.extract() as Row).ROOT_QUERY?.getUser?.__ref;
  const variables = { id: generateCuid(), body: JSON.stringify([{ type: "paragraph", content: [{ type: "text", text }], children: [] }]), privat };
  await client.mutate({
    mutation: SET_MESSAGE,
    variables,
    optimisticResponse: optimisticResponses.setMessage({ ...variables, author: { id: me?.slice(5) } }) as any,
    update: (cache, { data }) => updateMessageCache(cache, (data as Row | null)?.setMessage),
  });
  return variables.id;
}

/** Applies pushed task updates as the socket delivers them, in bursts, while the board is mounted. */
async function benchPushes(count: number, burst: number) {
  const team = (client.cache.extract() as Row).ROOT_QUERY?.getTeam?.__ref?.slice(5);
  const rows = [...document.querySelectorAll<HTMLElement>("[data-testid=task-row]")].map((r) => r.dataset.id!);
  const columns = [...document.querySelectorAll<HTMLElement>("[data-column]")].map((c) => c.dataset.column!);
  const cached = (id: string) => (client.cache.extract() as Row)[`Task:${id}`];
  const base = rows.map((id) => ({ ...cached(id) }));
  const longFrames: number[] = [];
  const observer = new PerformanceObserver((list) => list.getEntries().forEach((e) => longFrames.push(e.duration)));
  try {
    observer.observe({ type: "long-animation-frame", buffered: false });
  } catch {
    observer.observe({ type: "longtask", buffered: false });
  }
  let storeMs = 0;
  let writerMs = 0;
  const start = performance.now();
  for (let i = 0; i < count; i += burst) {
    for (let j = i; j < Math.min(count, i + burst); j++) {
      const record = base[j % base.length];
      const payload = {
        ...record,
        __typename: "Task",
        name: `${String(record.name).replace(/ #\d+$/, "")} #${j}`,
        stateProject: { __typename: "StateProject", id: columns[j % columns.length], icon: 0, value: "" },
        project: { __typename: "Project", id: space },
      };
      // As the client stores a subscription result, then the handler's writer.
      const a = performance.now();
      client.cache.write({ dataId: "ROOT_SUBSCRIPTION", query: SUB_TASK, variables: { team }, result: { subTask: payload } });
      const b = performance.now();
      updateTaskCache(client, payload);
      storeMs += b - a;
      writerMs += performance.now() - b;
    }
    await new Promise((r) => setTimeout(r, 0));
  }
  const applyMs = performance.now() - start;
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const totalMs = performance.now() - start;
  observer.disconnect();
  return { count, burst, rows: rows.length, storeMs, writerMs, applyMs, totalMs, longFrames: longFrames.length, longestFrameMs: Math.max(0, ...longFrames) };
}

Object.assign(window, { harness: { createTask, sendMessage, benchPushes, client } });

createRoot(document.getElementById("root")!).render(
  <BrowserRouter>
    <ApolloProvider client={client}>
      <ThemeProvider>
        <Routes>
          <Route path="*" element={<Harness space={space} privat={privat} />} />
        </Routes>
      </ThemeProvider>
    </ApolloProvider>
  </BrowserRouter>,
);
document.body.dataset.ready = "1";
