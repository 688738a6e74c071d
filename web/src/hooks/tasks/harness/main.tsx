// Development and test page: one space's board read from the cache, with the task and column
// operations wired to buttons, while the live updates run, so browser tests can act as a user would.
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { ApolloProvider, useApolloClient, useQuery } from "@apollo/client/react";
import { BrowserRouter, Route, Routes } from "react-router";
import "../../../utils/i18n";
import { createGraphqlClient } from "../../../utils/data-layer/client";
import { prefetchInitialData } from "../../../utils/prefetch";
import { generateCuid } from "../../../utils/optimistic";
import { findLowestPosition } from "../../../utils/helpers/find-highest-position";
import { GET_STATES_PROJECT, GET_TASKS } from "../../../js/graphql/lists";
import type { StateProject, Task } from "../../../js/types";
import { ThemeProvider } from "../../../vestrel";
import { useSubscriptions } from "../../subscriptions";
import { useTaskCreate } from "../use-task-create";
import { useTaskDialogs } from "../use-task-dialogs";
import { useTaskUpdate } from "../use-task-update";

document.title = "Task board harness";

const PAGE = 10;
const columnVariables = (space: string, state: string) => ({ project: space, stateProject: state, first: PAGE, skip: 0 });

function Column({ space, state, next }: { space: string; state: StateProject; next?: StateProject }) {
  const variables = columnVariables(space, state.id);
  const { data, fetchMore } = useQuery(GET_TASKS, { variables });
  const tasks = ((data as { getTasksNew?: Task[] } | undefined)?.getTasksNew ?? []) as Task[];
  const { updateTask } = useTaskUpdate();
  const { handleDeleteTask } = useTaskDialogs();
  return (
    <section data-column={state.id} data-name={state.value} className="flex w-[300px] flex-col gap-1 p-2">
      <h3>{state.value}</h3>
      <ul className="flex flex-col gap-1">
        {tasks.map((t) => (
          <li key={t.id} data-testid="task-row" data-id={t.id} data-item-id={t.id} data-hours={t.length?.hours ?? 0}>
            <span data-testid="task-name">{t.name}</span>
            {t.parentTask && <span data-testid="task-parent">{` ↳ ${t.parentTask.name ?? t.parentTask.id}`}</span>}
            {next && (
              <button onClick={() => void updateTask({ variables: { id: t.id, stateProject: next.id } })}>{`Move ${t.name}`}</button>
            )}
            <button onClick={() => handleDeleteTask(t)}>{`Delete ${t.name}`}</button>
          </li>
        ))}
      </ul>
      <button onClick={() => void fetchMore({ variables: { ...variables, skip: tasks.length } }).catch(() => undefined)}>{`More in ${state.value}`}</button>
    </section>
  );
}

function NewTask({ space, first }: { space: string; first?: StateProject }) {
  const client = useApolloClient();
  const { setTask } = useTaskCreate();
  const [name, setName] = useState("");
  const [hours, setHours] = useState("");
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        if (!first || !name.trim()) return;
        // On top of the column, as quick creation places it.
        const shown = client.readQuery<{ getTasksNew?: Task[] }>({ query: GET_TASKS, variables: columnVariables(space, first.id) })?.getTasksNew;
        const top = findLowestPosition(shown, "positionSection") - 1;
        void setTask({
          variables: {
            id: generateCuid(),
            name: name.trim(),
            project: space,
            stateProject: first.id,
            positionSection: top,
            positionDuedate: top,
            positionAsignee: top,
            length: { hours: Number(hours) || 0, days: 0, weeks: 0 },
          },
        }).catch(() => undefined);
        setName("");
        setHours("");
      }}
    >
      <input aria-label="Task name" value={name} onChange={(e) => setName(e.target.value)} />
      <input aria-label="Estimate in hours" value={hours} onChange={(e) => setHours(e.target.value)} />
      <button type="submit">Add task</button>
    </form>
  );
}

function Board({ space }: { space: string }) {
  useSubscriptions();
  const { data } = useQuery(GET_STATES_PROJECT, { variables: { project: space } });
  const states = ((data as { getStatesProject?: StateProject[] } | undefined)?.getStatesProject ?? []) as StateProject[];
  return (
    <main>
      <NewTask space={space} first={states[0]} />
      <div className="flex">
        {states.map((s, i) => (
          <Column key={s.id} space={space} state={s} next={states[i + 1]} />
        ))}
      </div>
    </main>
  );
}

const space = new URLSearchParams(window.location.search).get("space") ?? "";
const { client } = await createGraphqlClient();
await prefetchInitialData(client);

createRoot(document.getElementById("root")!).render(
  <BrowserRouter>
    <ApolloProvider client={client}>
      <ThemeProvider>
        <Routes>
          <Route path="/:project/:category?/:id?/:id2?" element={<Board space={space} />} />
          <Route path="*" element={<Board space={space} />} />
        </Routes>
      </ThemeProvider>
    </ApolloProvider>
  </BrowserRouter>,
);
document.body.dataset.ready = "1";
