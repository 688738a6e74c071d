// Benchmark page (development and tests only): the tasks page's board with 2,000 cached tasks in 5 columns,
// as Board view cards. `window.harness` mounts it (timed to the painted columns), records frame times while
// the test drags a card across columns, and takes in 1,000 pushed task updates as the task subscription
// takes them in while the board stays mounted.
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import { ApolloClient, ApolloLink } from "@apollo/client";
import { ApolloProvider } from "@apollo/client/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { Observable } from "rxjs";
import "./bench.css";
import "../../../../../utils/i18n";
import { GET_STATES_PROJECT, GET_TASKS } from "../../../../../js/graphql/lists";
import { GET_PROJECTS } from "../../../../../js/graphql/spaces";
import { GET_USER, GET_USERS } from "../../../../../js/graphql/workspace";
import { receiveTaskPush } from "../../../../../hooks/subscriptions/use-subscriptions";
import { createCache } from "../../../../../utils/data-layer/persistence";
import { defaultFilters } from "../../../../../hooks/use-display";
import { fullUser, ME, signIn, space, user } from "../../../../../hooks/users/workspace-fixture";
import { SPACE, state, task } from "../../../../../hooks/tasks/task-fixture";
import { ThemeProvider } from "../../../../../vestrel";
import { Board } from "../Board";

document.title = "Tasks page benchmark";
// Signed in as the cached user, so the spaces (and the task codes) resolve.
signIn();

const TASKS = 2000;
const COLUMNS = 5;
const states = Array.from({ length: COLUMNS }, (_, i) => state(`5eed0000000000000000003${i}`, `State ${i + 1}`, i + 1));
const people = Array.from({ length: 12 }, (_, i) => user(`5eed000000000000000001${String(i).padStart(2, "0")}`, `Member${i}`));
const tasks = Array.from({ length: TASKS }, (_, n) =>
  task(`task${String(n).padStart(20, "0")}`, `Task ${n}`, states[n % COLUMNS], {
    idCode: String(n + 1),
    positionSection: n,
    priority: n % 4,
    deadline: n % 3 ? new Date(Date.now() + ((n % 30) - 10) * 86_400_000).toISOString() : null,
    users: [{ __typename: "User", id: people[n % people.length].id }],
  }),
);
const TEAM = "5eed00000000000000000001";
const FILTERS = { ...defaultFilters("task", true), grid: true, completed: "all" as const };

/** A client whose cache holds the board: each column's first page holds all of that column's tasks. */
function cachedClient(): ApolloClient {
  const link = new ApolloLink(() => new Observable((o) => o.error(new Error("the benchmark reads the cache only"))));
  const client = new ApolloClient({ link, cache: createCache() });
  client.writeQuery({ query: GET_USER, data: { getUser: fullUser(ME, "Dana") as never } });
  client.writeQuery({ query: GET_USERS, data: { getUsers: people as never } });
  client.writeQuery({ query: GET_PROJECTS, data: { getProjects: [space(SPACE, "Engineering", [ME, ...people.map((p) => p.id)])] } });
  client.writeQuery({ query: GET_STATES_PROJECT, variables: { project: SPACE }, data: { getStatesProject: states } });
  for (const s of states) {
    const own = tasks.filter((t) => t.stateProject.id === s.id);
    client.writeQuery({ query: GET_TASKS, variables: { project: SPACE, stateProject: s.id, first: 10, skip: 0 }, data: { getTasksNew: own } });
  }
  return client;
}

const cards = () => document.querySelectorAll('[data-testid="task"]').length;
const columnEls = () => [...document.querySelectorAll<HTMLElement>('[data-testid="column"]')];
/** The tasks the column headers count. */
const listed = () => columnEls().reduce((n, c) => n + Number(c.querySelector('[data-testid="column-count"]')?.textContent ?? 0), 0);
/** Painted: every column counts its tasks and shows its first cards. */
const boardShown = () => {
  const cols = columnEls();
  return cols.length === COLUMNS && listed() >= TASKS && cols.every((c) => c.querySelector('[data-testid="task"]'));
};
const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
async function until(check: () => boolean) {
  while (!check()) await new Promise((r) => setTimeout(r, 0));
}

/** Frame times from requestAnimationFrame while `recording`. */
const frames = { recording: false, last: 0, deltas: [] as number[] };
function tick(now: number) {
  if (!frames.recording) return;
  if (frames.last) frames.deltas.push(now - frames.last);
  frames.last = now;
  requestAnimationFrame(tick);
}
const frameSummary = () => {
  const d = frames.deltas;
  return {
    frames: d.length,
    longest: +Math.max(0, ...d).toFixed(1),
    over50ms: d.filter((x) => x > 50).length,
    over100ms: d.filter((x) => x > 100).length,
    deltas: d.map((x) => +x.toFixed(1)),
  };
};

let mounted: { client: ApolloClient; root: Root; host: HTMLElement } | undefined;

/** Mounts the board and times it to the commit that shows every column with its first cards, and to the frame after. */
async function mount() {
  mounted?.root.unmount();
  mounted?.host.remove();
  const client = cachedClient();
  const host = document.getElementById("root")!.appendChild(document.createElement("div"));
  const root = createRoot(host);
  const start = performance.now();
  flushSync(() =>
    root.render(
      <ApolloProvider client={client}>
        <ThemeProvider>
          <MemoryRouter initialEntries={[`/${SPACE}/tasks`]}>
            <Routes>
              <Route
                path="/:project/:category"
                element={
                  <div style={{ height: "100vh", display: "flex", flexDirection: "column" }}>
                    <Board filters={FILTERS} />
                  </div>
                }
              />
            </Routes>
          </MemoryRouter>
        </ThemeProvider>
      </ApolloProvider>,
    ),
  );
  await until(boardShown);
  const committed = performance.now() - start;
  await nextPaint();
  const painted = performance.now() - start;
  mounted = { client, root, host };
  return { columns: columnEls().length, listed: listed(), cards: cards(), committed: +committed.toFixed(1), painted: +painted.toFixed(1) };
}

function startFrames() {
  frames.recording = true;
  frames.last = 0;
  frames.deltas = [];
  requestAnimationFrame(tick);
}
function stopFrames() {
  frames.recording = false;
  return frameSummary();
}

/**
 * 1,000 pushed updates (a rename each), ten per macrotask, taken in as the task subscription takes them in.
 * The last one renames the first card of the first column, which is in view.
 */
async function pushUpdates(count = 1000, run = 0) {
  const client = mounted!.client;
  startFrames();
  const start = performance.now();
  for (let i = 0; i < count; i++) {
    const source = i === count - 1 ? tasks[0] : tasks[(i * 7) % TASKS];
    receiveTaskPush(client, TEAM, { ...source, name: `${source.name} (${run}.${i})`, updatedAt: new Date().toISOString() });
    if (i % 10 === 9) await new Promise((r) => setTimeout(r, 0));
  }
  const last = `${tasks[0].name} (${run}.${count - 1})`;
  const shownName = () => [...document.querySelectorAll('[data-testid="task-name"]')].some((el) => el.textContent === last);
  await until(shownName);
  await nextPaint();
  const total = performance.now() - start;
  const { deltas, ...frameFigures } = stopFrames();
  return { updates: count, ms: +total.toFixed(1), shown: shownName(), deltas, ...frameFigures };
}

(window as unknown as { harness: unknown }).harness = { mount, startFrames, stopFrames, pushUpdates };
document.body.dataset.ready = "1";
