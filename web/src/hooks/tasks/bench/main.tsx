// Benchmark page (development and tests only): a board of 2,000 cached tasks in 5 columns, timed from
// the cached data to the rendered columns. `window.harness.bench()` returns the figures.
import type { ReactElement } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { ApolloClient, ApolloLink } from "@apollo/client";
import { ApolloProvider } from "@apollo/client/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { Observable } from "rxjs";
import { GET_STATES_PROJECT, GET_TASKS } from "../../../js/graphql/lists";
import { GET_PROJECTS } from "../../../js/graphql/spaces";
import { GET_USER, GET_USERS } from "../../../js/graphql/workspace";
import type { StateProject, Task } from "../../../js/types";
import { createCache } from "../../../utils/data-layer/persistence";
import { fullUser, ME, space, user } from "../../users/workspace-fixture";
import { computeStates, type BoardFilters } from "../board-rules";
import { SPACE, state, task } from "../task-fixture";
import { useTaskResolvers, type TaskResolvers } from "../task-resolvers";
import { useColumnTasks } from "../use-column-tasks";
import { useTaskStatesData } from "../use-task-states-data";

document.title = "Task board benchmark";

const TASKS = 2000;
const COLUMNS = 5;
const states = Array.from({ length: COLUMNS }, (_, i) => state(`5eed0000000000000000003${i}`, `State ${i + 1}`, i + 1));
const people = Array.from({ length: 12 }, (_, i) => user(`5eed000000000000000001${String(i).padStart(2, "0")}`, `Member${i}`));
const tasks = Array.from({ length: TASKS }, (_, n) =>
  task(`task${String(n).padStart(20, "0")}`, `Task ${n}`, states[n % COLUMNS], {
    positionSection: TASKS - n,
    priority: n % 4,
    deadline: n % 3 ? new Date(Date.now() + ((n % 30) - 10) * 86_400_000).toISOString() : null,
    users: [{ __typename: "User", id: people[n % people.length].id }],
  }),
);
const FILTERS: BoardFilters = { search: "", filter: "all", group: "section", order: "default", asc: true, completed: "week" };
const SEARCH = "task 1";
const BOARD_LIST = { query: GET_TASKS, variables: { project: SPACE, first: 10 } };

/** A client whose cache holds the board's data; it never reaches a server. */
function cachedClient(perColumn: boolean): ApolloClient {
  const link = new ApolloLink(() => new Observable((o) => o.error(new Error("the benchmark reads the cache only"))));
  const client = new ApolloClient({ link, cache: createCache() });
  client.writeQuery({ query: GET_USER, data: { getUser: fullUser(ME, "Dana") as never } });
  client.writeQuery({ query: GET_USERS, data: { getUsers: people as never } });
  client.writeQuery({ query: GET_PROJECTS, data: { getProjects: [space(SPACE, "Engineering", [ME, ...people.map((p) => p.id)])] } });
  client.writeQuery({ query: GET_STATES_PROJECT, variables: { project: SPACE }, data: { getStatesProject: states } });
  if (!perColumn) client.writeQuery({ ...BOARD_LIST, data: { getTasksNew: tasks } });
  else
    for (const s of states) {
      const own = tasks.filter((t) => t.stateProject.id === s.id);
      client.writeQuery({ query: GET_TASKS, variables: { project: SPACE, stateProject: s.id, first: 10, skip: 0 }, data: { getTasksNew: own } });
    }
  return client;
}

type ColumnView = { id: string; value?: string | null; tasks?: Task[] };

function Columns({ columns }: { columns: ColumnView[] }) {
  return (
    <>
      {columns.map((c) => (
        <section key={c.id} data-column={c.id}>
          <h3>{c.value}</h3>
          <ul>
            {c.tasks?.map((t) => (
              <li key={t.id}>{t.name}</li>
            ))}
          </ul>
        </section>
      ))}
    </>
  );
}

function StatesBoard({ search }: { search: string }) {
  const { states: columns } = useTaskStatesData({ ...FILTERS, search });
  return <Columns columns={columns} />;
}

function Column({ id, value, resolvers }: { id: string; value: string; resolvers: TaskResolvers }) {
  const { tasks: shown } = useColumnTasks({ projectId: SPACE, stateProject: id, filters: FILTERS, resolvers });
  return <Columns columns={[{ id, value, tasks: shown }]} />;
}

function ColumnsBoard() {
  const resolvers = useTaskResolvers();
  return states.map((s) => <Column key={s.id} id={s.id} value={s.value} resolvers={resolvers} />);
}

const within = (client: ApolloClient, board: ReactElement) => (
  <ApolloProvider client={client}>
    <MemoryRouter initialEntries={[`/${SPACE}/tasks`]}>
      <Routes>
        <Route path="/:project/:category?/:id?/:id2?" element={board} />
      </Routes>
    </MemoryRouter>
  </ApolloProvider>
);

const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
const rows = (el: Element) => el.querySelectorAll("li").length;

async function until(check: () => boolean) {
  while (!check()) await new Promise((r) => setTimeout(r, 0));
}

const nth = (xs: number[], at: number) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(at * xs.length))];
const summary = (xs: number[]) => ({ median: +nth(xs, 0.5).toFixed(1), p95: +nth(xs, 0.95).toFixed(1), max: +Math.max(...xs).toFixed(1) });

/** One timed mount: to the commit that holds the columns, and to the frame after it. */
async function timeMount(client: ApolloClient, board: ReactElement, expectRows: number) {
  const host = document.body.appendChild(document.createElement("div"));
  const root = createRoot(host);
  const start = performance.now();
  flushSync(() => root.render(within(client, board)));
  await until(() => rows(host) >= expectRows);
  const committed = performance.now() - start;
  await nextPaint();
  const painted = performance.now() - start;
  return { client, host, root, committed, painted, columns: host.querySelectorAll("[data-column]").length, rows: rows(host) };
}

async function bench(runs = 9) {
  const figures: Record<string, number[]> = { statesCommit: [], statesPaint: [], statesSearch: [], columnsCommit: [], columnsPaint: [], cacheRead: [], compute: [] };
  let shape = { columns: 0, rows: 0, searched: 0 };
  for (let run = 0; run <= runs; run++) {
    const keep = run > 0; // the first run warms the engine up

    const reader = cachedClient(false);
    let start = performance.now();
    const list = reader.readQuery<{ getTasksNew: Task[] }>(BOARD_LIST)!.getTasksNew;
    const cacheRead = performance.now() - start;
    start = performance.now();
    computeStates(list, states as StateProject[], FILTERS, true);
    const compute = performance.now() - start;

    const mounted = await timeMount(cachedClient(false), <StatesBoard search="" />, TASKS);
    start = performance.now();
    mounted.root.render(within(mounted.client, <StatesBoard search={SEARCH} />));
    await until(() => rows(mounted.host) < TASKS);
    const searched = performance.now() - start;
    shape = { columns: mounted.columns, rows: mounted.rows, searched: rows(mounted.host) };
    mounted.root.unmount();
    mounted.host.remove();

    const perColumn = await timeMount(cachedClient(true), <ColumnsBoard />, TASKS);
    perColumn.root.unmount();
    perColumn.host.remove();

    if (keep) {
      figures.cacheRead.push(cacheRead);
      figures.compute.push(compute);
      figures.statesCommit.push(mounted.committed);
      figures.statesPaint.push(mounted.painted);
      figures.statesSearch.push(searched);
      figures.columnsCommit.push(perColumn.committed);
      figures.columnsPaint.push(perColumn.painted);
    }
  }
  return { tasks: TASKS, runs, ...shape, ...Object.fromEntries(Object.entries(figures).map(([k, v]) => [k, summary(v)])) };
}

(window as unknown as { harness: unknown }).harness = { bench };
document.body.dataset.ready = "1";
