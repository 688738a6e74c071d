import { gql } from "@apollo/client";
import { taskListData } from "../../../js/types/field-lists";
import { createCache } from "../persistence";

const TASKS = gql`
  query BenchTasks($project: ID, $skip: Int) {
    getTasksNew(project: $project, skip: $skip) {
      ...taskListData
    }
  }
  ${taskListData}
`;

function task(n: number, project: string) {
  const ref = (typename: string, id: string) => ({ __typename: typename, id });
  return {
    __typename: "Task",
    id: `task${n.toString(16).padStart(20, "0")}`,
    idCode: `T-${n}`,
    name: `Task number ${n}`,
    color: "#3366ff",
    logo: null,
    cover: null,
    length: { __typename: "Length", minutes: 0, hours: n % 8, days: 0, weeks: 0 },
    trackingTimes: [],
    positionSection: n,
    positionDuedate: n,
    positionAsignee: n,
    userPosition: n,
    updatedAt: "2026-01-01T00:00:00.000Z",
    deadline: null,
    parentTask: null,
    sprint: null,
    tags: [ref("Tag", `tag${n % 7}`)],
    priority: n % 4,
    stateProject: { __typename: "StateProject", id: `state${n % 5}`, icon: n % 5, value: `State ${n % 5}` },
    files: [],
    users: [ref("User", `user${n % 20}`)],
    followers: [],
    project: ref("Project", project),
    completedAt: null,
    recurrentFrequency: null,
    recurrentAmount: null,
    createdAt: "2026-01-01T00:00:00.000Z",
    unread: 0,
    isTemplate: false,
    deletedAt: n % 50 === 0 ? "2026-01-02T00:00:00.000Z" : null,
  };
}

/** Writes 10,000 tasks (ten spaces of 1,000) into a fresh cache, then reads one 1,000-item list back. */
export function runCacheBenchmark(records = 10000, listSize = 1000) {
  const cache = createCache();
  const lists = Math.ceil(records / listSize);
  const pages = Array.from({ length: lists }, (_, l) =>
    Array.from({ length: listSize }, (_, i) => task(l * listSize + i, `space${l}`)),
  );
  const writeStart = performance.now();
  pages.forEach((page, l) => cache.writeQuery({ query: TASKS, variables: { project: `space${l}`, skip: 0 }, data: { getTasksNew: page } }));
  const writeMs = performance.now() - writeStart;

  const readStart = performance.now();
  const first = cache.readQuery<{ getTasksNew: unknown[] }>({ query: TASKS, variables: { project: "space0", skip: 0 } });
  const readMs = performance.now() - readStart;

  // A second write elsewhere, then the same read: the cached result must be reused.
  const last = lists - 1;
  cache.writeQuery({ query: TASKS, variables: { project: `space${last}`, skip: 0 }, data: { getTasksNew: pages[last].slice(0, 10) } });
  const warmStart = performance.now();
  cache.readQuery({ query: TASKS, variables: { project: "space0", skip: 0 } });
  const warmReadMs = performance.now() - warmStart;

  return {
    records: lists * listSize,
    writeMs,
    readMs,
    warmReadMs,
    listed: first?.getTasksNew.length ?? 0,
    cachedEntities: Object.keys(cache.extract()).length,
  };
}
