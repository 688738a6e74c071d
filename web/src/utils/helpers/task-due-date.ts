import type { StateProject, Task } from "../../js/types";
import { dueDateCategory, type DueDateCategory } from "../cache-update/update-utils";
import { localMidnight } from "./display-item";

export type { DueDateCategory } from "../cache-update/update-utils";

/** The due-date bucket of a task, by local calendar days; the rule the task list writer files tasks by. */
export function getTaskDueDateCategory(task: Pick<Task, "deadline">, now: Date | number = Date.now()): DueDateCategory {
  return dueDateCategory(task.deadline, new Date(now));
}

/** A board column; due-date columns carry in `date` the deadline a task created in them gets. */
export interface StateType extends StateProject {
  /** The column's unfiltered task count. */
  nTasks?: number;
}

/** The due-date columns, built afresh from the current day; "No Due Date" only on the tasks page. */
export function buildDueDateColumns(withUnassigned: boolean, now: Date | number = Date.now()): StateType[] {
  const columns: StateType[] = [
    { id: "1", icon: 2, position: 1, value: "today", date: new Date(now) },
    { id: "2", icon: 2, position: 2, value: "next7days", date: localMidnight(7, now) },
    { id: "3", icon: 2, position: 3, value: "overdue", date: localMidnight(-1, now) },
    { id: "4", icon: 2, position: 4, value: "later", date: localMidnight(14, now) },
  ];
  if (withUnassigned) columns.push({ id: "5", icon: 2, position: 5, value: "unassigned" });
  return columns;
}
