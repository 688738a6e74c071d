// Development and test page: one space's board read from the cache, with the task and column
// operations wired to buttons, the task menu on each name, a property panel with every picker, and
// spaces made from or saved as templates, while the live updates run, so browser tests can act as a user would.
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
import { GET_TASK } from "../../../js/graphql/tasks";
import type { StateProject, Task, Template } from "../../../js/types";
import { ThemeProvider } from "../../../vestrel";
import { Modals } from "../../../components/Dashboard/Modal/Modals";
import { TemplatePicker } from "../../../components/Dashboard/Modal/components/TemplatePicker";
import { TaskMenu } from "../../../components/basics/menus/TaskMenu";
import { PriorityDropdown } from "../../../components/basics/menus/PriorityDropdown";
import { EstimateDropdown } from "../../../components/basics/menus/EstimateDropdown";
import { DueDateDropdown } from "../../../components/basics/menus/DueDateDropdown";
import { TagsDropdown } from "../../../components/basics/menus/TagsDropdown";
import { ListDropdown } from "../../../components/basics/menus/ListDropdown";
import { UsersDropdown } from "../../../components/basics/menus/UsersDropdown";
import { useSpaceCreate } from "../../spaces/use-space-create";
import { useSpaceData } from "../../spaces/use-space-data";
import { useSaveAsTemplate } from "../../use-save-as-template";
import { useTemplates } from "../../use-templates";
import { useUsers } from "../../users/use-users";
import { useSubscriptions } from "../../subscriptions";
import { taskChangeVariables, type TaskChange } from "../task-change";
import { useTaskCreate } from "../use-task-create";
import { useTaskDialogs } from "../use-task-dialogs";
import { useTaskUpdate } from "../use-task-update";

document.title = "Task board harness";

const PAGE = 10;
const columnVariables = (space: string, state: string) => ({ project: space, stateProject: state, first: PAGE, skip: 0 });

function Column({ space, state, next, select }: { space: string; state: StateProject; next?: StateProject; select: (id: string) => void }) {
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
            <TaskMenu task={t} tag={`text-dashboard-${t.id}`} trigger={<span data-testid="task-name" id={`text-dashboard-${t.id}`}>{t.name}</span>} />
            {t.parentTask && <span data-testid="task-parent">{` ↳ ${t.parentTask.name ?? t.parentTask.id}`}</span>}
            {next && (
              <button onClick={() => void updateTask({ variables: { id: t.id, stateProject: next.id } })}>{`Move ${t.name}`}</button>
            )}
            <button onClick={() => handleDeleteTask(t)}>{`Delete ${t.name}`}</button>
            <button onClick={() => select(t.id)}>{`Properties of ${t.name}`}</button>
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

/** Every picker of one task, each sending its change as an update. */
function Properties({ id, space }: { id: string; space: string }) {
  const { data } = useQuery(GET_TASK, { variables: { id } });
  const task = (data as { getTask?: Task | null } | undefined)?.getTask;
  const { updateTask } = useTaskUpdate();
  const { usersMap } = useUsers();
  const { space: current } = useSpaceData({ projectId: space });
  if (!task) return null;
  const edit = (change: TaskChange) => void updateTask({ variables: taskChangeVariables(task.id, change) });
  const people = (task.users ?? []).map((u) => usersMap.get(u.id) ?? u);
  return (
    <section data-testid="properties" data-task={task.id} className="flex flex-col items-start gap-2 p-2">
      <h3>{task.name}</h3>
      <PriorityDropdown task={task} edit={edit} />
      <EstimateDropdown task={task} edit={edit} />
      <DueDateDropdown
        date={task.deadline}
        recurrentFrequency={task.recurrentFrequency}
        recurrentAmount={task.recurrentAmount}
        update={(deadline) => edit({ deadline })}
        onRecurrenceChange={(recurrentFrequency, recurrentAmount) => edit({ recurrentFrequency, recurrentAmount })}
      />
      <TagsDropdown task={task} edit={edit} />
      <ListDropdown task={task} edit={edit} />
      <UsersDropdown allUsers={current?.users ?? []} users={people} update={(users) => edit({ users })} />
    </section>
  );
}

/** A new space with the workflow states of a space template, and the board's space saved as one. */
function SpaceTemplates({ space }: { space: string }) {
  const { setProject } = useSpaceCreate();
  const { applySpaceStates, getSpaceStates } = useTemplates({ skipQuery: true });
  const { saveAsTemplate } = useSaveAsTemplate();
  const { space: current } = useSpaceData({ projectId: space });
  const [name, setName] = useState("");
  const [template, setTemplate] = useState<Template | null>(null);
  const [made, setMade] = useState("");
  return (
    <section className="flex items-center gap-2 p-2">
      <button onClick={() => saveAsTemplate({ type: "space", spaceId: space, name: current?.name })}>Save space as template</button>
      <input aria-label="New space name" value={name} onChange={(e) => setName(e.target.value)} />
      <TemplatePicker kind="space" label={template?.name ?? undefined} onSelect={setTemplate} />
      <button
        onClick={async () => {
          const result = await setProject({ variables: { name: name.trim() } });
          const id = result.data?.setProject?.id;
          const source = template?.spaces?.[0]?.id;
          if (id && source) await applySpaceStates(id, await getSpaceStates(source));
          if (id) setMade(id);
        }}
      >
        Create space
      </button>
      {made && <span data-testid="space-made">{made}</span>}
    </section>
  );
}

function Board({ space }: { space: string }) {
  useSubscriptions();
  const { data } = useQuery(GET_STATES_PROJECT, { variables: { project: space } });
  const states = ((data as { getStatesProject?: StateProject[] } | undefined)?.getStatesProject ?? []) as StateProject[];
  const [selected, setSelected] = useState(new URLSearchParams(window.location.search).get("task") ?? "");
  const select = (id: string) => {
    const url = new URL(window.location.href);
    url.searchParams.set("task", id);
    window.history.replaceState(null, "", url);
    setSelected(id);
  };
  return (
    <main>
      <NewTask space={space} first={states[0]} />
      <SpaceTemplates space={space} />
      {selected && <Properties id={selected} space={space} />}
      <div className="flex">
        {states.map((s, i) => (
          <Column key={s.id} space={space} state={s} next={states[i + 1]} select={select} />
        ))}
      </div>
      <Modals />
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
