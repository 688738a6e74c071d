// Benchmark page (development and tests only): the tasks page's board with 2,000 cached tasks in 5 columns,
// as Board view cards. `window.harness` mounts it (timed to the painted columns), records frame times while
// the test drags a card across columns, and applies 1,000 pushed task updates through the subscription's
// cache writer while the board stays mounted.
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
import { updateTaskCache } from "../../../../../utils/cache-update";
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
  return { frames: d.length, longest: +Math.max(0, ...d).toFixed(1), over50ms: d.filter((x) => x > 50).length };
};

let mounted: { client: ApolloClient; root: Root; host: HTMLElement } | undefined;

/** Mounts the board and times it to the commit with every card and to the frame after. */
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
  await until(() => cards() >= TASKS);
  const committed = performance.now() - start;
  await nextPaint();
  const painted = performance.now() - start;
  mounted = { client, root, host };
  return { columns: document.querySelectorAll('[data-testid="column"]').length, cards: cards(), committed: +committed.toFixed(1), painted: +painted.toFixed(1) };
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

/** 1,000 pushed updates (a rename each), written as the task subscription writes them, one per macrotask. */
async function pushUpdates(count = 1000) {
  const client = mounted!.client;
  startFrames();
  const start = performance.now();
  for (let i = 0; i < count; i++) {
    const source = tasks[(i * 7) % TASKS];
    updateTaskCache(client, { ...source, name: `${source.name} (${i})`, updatedAt: new Date().toISOString() });
    if (i % 10 === 9) await new Promise((r) => setTimeout(r, 0));
  }
  await nextPaint();
  const total = performance.now() - start;
  const last = tasks[((count - 1) * 7) % TASKS];
  const shown = [...document.querySelectorAll('[data-testid="task-name"]')].some((el) => el.textContent === `${last.name} (${count - 1})`);
  return { updates: count, ms: +total.toFixed(1), shown, ...stopFrames() };
}

(window as unknown as { harness: unknown }).harness = { mount, startFrames, stopFrames, pushUpdates };
document.body.dataset.ready = "1";
