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
import { GET_PROJECTS } from "../../../js/graphql/spaces";
import { messageData, taskListData } from "../../../js/types/field-lists";
import { receiveTaskPush, useSubscriptions } from "../../../hooks/subscriptions";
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

/**
 * Takes in pushed task updates as the task subscription takes them in, in bursts (one per macrotask, as the
 * socket delivers them), while the board is mounted; timed until the last is on screen.
 */
async function benchPushes(count: number, burst: number) {
  const team = (client.cache.extract() as Row).ROOT_QUERY?.getTeam?.__ref?.slice(5);
  const rows = [...document.querySelectorAll<HTMLElement>("[data-testid=task-row]")].map((r) => r.dataset.id!);
  const columns = [...document.querySelectorAll<HTMLElement>("[data-column]")].map((c) => c.dataset.column!);
  // Each task as the server pushes it (nested records whole), read from the cache.
  const cached = (id: string) => client.cache.readFragment<Row>({ id: `Task:${id}`, fragment: taskListData, fragmentName: "taskListData" });
  const base = rows.map((id) => ({ ...cached(id) }));
  const frames: number[] = [];
  let recording = true;
  let last = performance.now();
  const tick = (now: number) => {
    frames.push(now - last);
    last = now;
    if (recording) requestAnimationFrame(tick);
  };
  requestAnimationFrame((now) => {
    last = now;
    requestAnimationFrame(tick);
  });
  const start = performance.now();
  let lastName = "";
  for (let i = 0; i < count; i += burst) {
    for (let j = i; j < Math.min(count, i + burst); j++) {
      const record = base[j % base.length];
      lastName = `${String(record.name).replace(/ #\d+$/, "")} #${j}`;
      receiveTaskPush(client, team, {
        ...record,
        __typename: "Task",
        name: lastName,
        stateProject: { __typename: "StateProject", id: columns[j % columns.length], icon: 0, value: "" },
        project: { __typename: "Project", id: space },
      });
    }
    await new Promise((r) => setTimeout(r, 0));
  }
  const queuedMs = performance.now() - start;
  const shown = () => [...document.querySelectorAll("[data-testid=task-row]")].some((r) => r.textContent === lastName);
  while (!shown()) await new Promise((r) => setTimeout(r, 0));
  const appliedMs = performance.now() - start;
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const totalMs = performance.now() - start;
  recording = false;
  return {
    count,
    burst,
    rows: rows.length,
    queuedMs,
    appliedMs,
    totalMs,
    frames: frames.map((f) => Math.round(f * 10) / 10),
    longestFrameMs: Math.max(0, ...frames),
    framesOver50ms: frames.filter((f) => f > 50).length,
    framesOver100ms: frames.filter((f) => f > 100).length,
  };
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
