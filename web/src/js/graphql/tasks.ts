import { gql, type TypedDocumentNode } from "@apollo/client";
import type { GithubLink, StateProject, Task, TrackingTime } from "../types";
import { taskListData, trackingTimeData } from "../types/field-lists";

// The task documents. The board's list and state queries live with the other list queries (./lists).

/** A linked resource of a task: a pull request, a commit or a plain link. */
const githubLinkFields = `
  id
  type
  githubId
  number
  title
  url
  branch
  state
  metadata
  createdAt
`;

/** One task with what only the task dialog shows: its preview and linked resources. */
export const GET_TASK = gql`
  query GetTask($id: ID!) {
    getTask(id: $id) {
      ...taskListData
      preview
      githubLinks {
        ${githubLinkFields}
      }
    }
  }
  ${taskListData}
`;

// ------------------------------------------------------------------ task mutations

/** Estimate units, as the server takes them. */
export interface LengthInput {
  minutes?: number | null;
  hours?: number | null;
  days?: number | null;
  weeks?: number | null;
}

/** A field left undefined is not sent and stays as it is; null clears it. */
export interface SetTaskVariables {
  id?: string;
  isTemplate?: boolean | null;
  stateProject?: string | null;
  name: string;
  yjsState?: unknown;
  project?: string | null;
  color?: string | null;
  sprint?: string | null;
  users?: string[] | null;
  logo?: string | null;
  cover?: string | null;
  length?: LengthInput | null;
  files?: string[] | null;
  deadline?: string | null;
  priority?: number | null;
  tags?: string[] | null;
  parentTask?: string | null;
  positionSection?: number | null;
  positionAsignee?: number | null;
  positionDuedate?: number | null;
  recurrentFrequency?: string | null;
  recurrentAmount?: number | null;
}

export interface EdiTaskVariables extends Omit<SetTaskVariables, "id" | "name" | "isTemplate" | "yjsState"> {
  id: string;
  name?: string | null;
  newproject?: string | null;
}

export const SET_TASK: TypedDocumentNode<{ setTask: Task | null }, SetTaskVariables> = gql`
  mutation SetTask(
    $id: ID
    $isTemplate: Boolean
    $stateProject: ID
    $name: String!
    $yjsState: Uint8Array
    $project: ID
    $color: String
    $sprint: ID
    $users: [ID!]
    $logo: String
    $cover: String
    $length: LengthInput
    $files: [ID]
    $deadline: DateTime
    $priority: Int
    $tags: [ID]
    $parentTask: ID
    $positionSection: Float
    $positionAsignee: Float
    $positionDuedate: Float
    $recurrentFrequency: String
    $recurrentAmount: Int
  ) {
    setTask(
      id: $id
      isTemplate: $isTemplate
      stateProject: $stateProject
      name: $name
      yjsState: $yjsState
      project: $project
      color: $color
      sprint: $sprint
      users: $users
      logo: $logo
      cover: $cover
      length: $length
      files: $files
      deadline: $deadline
      priority: $priority
      tags: $tags
      parentTask: $parentTask
      positionSection: $positionSection
      positionAsignee: $positionAsignee
      positionDuedate: $positionDuedate
      recurrentFrequency: $recurrentFrequency
      recurrentAmount: $recurrentAmount
    ) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const EDI_TASK: TypedDocumentNode<{ ediTask: Task | null }, EdiTaskVariables> = gql`
  mutation EdiTask(
    $id: ID!
    $stateProject: ID
    $name: String
    $color: String
    $project: ID
    $newproject: ID
    $users: [ID]
    $logo: String
    $cover: String
    $length: LengthInput
    $deadline: DateTime
    $priority: Int
    $positionSection: Float
    $positionAsignee: Float
    $positionDuedate: Float
    $files: [ID]
    $tags: [ID]
    $sprint: ID
    $parentTask: ID
    $recurrentFrequency: String
    $recurrentAmount: Int
  ) {
    ediTask(
      id: $id
      stateProject: $stateProject
      name: $name
      color: $color
      project: $project
      newproject: $newproject
      users: $users
      logo: $logo
      cover: $cover
      length: $length
      deadline: $deadline
      priority: $priority
      positionSection: $positionSection
      positionAsignee: $positionAsignee
      positionDuedate: $positionDuedate
      files: $files
      tags: $tags
      sprint: $sprint
      parentTask: $parentTask
      recurrentFrequency: $recurrentFrequency
      recurrentAmount: $recurrentAmount
    ) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const DEL_TASK: TypedDocumentNode<{ delTask: Pick<Task, "id"> | null }, { task: string; delSubtasks?: boolean }> = gql`
  mutation DelTask($task: ID!, $delSubtasks: Boolean) {
    delTask(task: $task, delSubtasks: $delSubtasks) {
      id
    }
  }
`;

export const DUPLICATE_TASK: TypedDocumentNode<{ duplicateTask: Task | null }, { id?: string; task: string }> = gql`
  mutation DuplicateTask($id: ID, $task: ID!) {
    duplicateTask(id: $id, task: $task) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const FOLLOW_TASK: TypedDocumentNode<{ followTask: Task | null }, { task: string }> = gql`
  mutation FollowTask($task: ID!) {
    followTask(task: $task) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const UNFOLLOW_TASK: TypedDocumentNode<{ unfollowTask: Task | null }, { task: string }> = gql`
  mutation UnfollowTask($task: ID!) {
    unfollowTask(task: $task) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const ADD_TIME_ENTRY: TypedDocumentNode<{ addTimeEntry: TrackingTime | null }, { task: string; duration: number; description?: string | null; startTime: string; id: string }> = gql`
  mutation AddTimeEntry($task: ID!, $duration: Int!, $description: String, $startTime: DateTime!, $id: ID!) {
    addTimeEntry(task: $task, duration: $duration, description: $description, startTime: $startTime, id: $id) {
      ...trackingTimeData
    }
  }
  ${trackingTimeData}
`;

export const REMOVE_TIME_ENTRY: TypedDocumentNode<{ removeTimeEntry: string | null }, { id: string }> = gql`
  mutation RemoveTimeEntry($id: ID!) {
    removeTimeEntry(id: $id)
  }
`;

export const UPDATE_SUBTASK_POSITION: TypedDocumentNode<{ updateSubtaskPosition: boolean | null }, { task: string; position: number }> = gql`
  mutation UpdateSubtaskPosition($task: ID!, $position: Float!) {
    updateSubtaskPosition(task: $task, position: $position)
  }
`;


export const LINK_GITHUB_PR: TypedDocumentNode<{ linkGithubPR: GithubLink | null }, { taskId: string; prUrl: string }> = gql`
  mutation LinkGithubPR($taskId: ID!, $prUrl: String!) {
    linkGithubPR(taskId: $taskId, prUrl: $prUrl) {
      ${githubLinkFields}
    }
  }
`;

export const LINK_TASK_RESOURCE: TypedDocumentNode<{ linkTaskResource: GithubLink | null }, { taskId: string; url: string }> = gql`
  mutation LinkTaskResource($taskId: ID!, $url: String!) {
    linkTaskResource(taskId: $taskId, url: $url) {
      ${githubLinkFields}
    }
  }
`;

export const UNLINK_TASK_RESOURCE: TypedDocumentNode<{ unlinkTaskResource: boolean | null }, { taskId: string; resourceId: string }> = gql`
  mutation UnlinkTaskResource($taskId: ID!, $resourceId: ID!) {
    unlinkTaskResource(taskId: $taskId, resourceId: $resourceId)
  }
`;

// ------------------------------------------------------------------ states (board columns)

const stateFields = `
  id
  value
  position
  icon
`;

export const CREATE_STATE: TypedDocumentNode<{ createState: StateProject | null }, { value?: string | null; position?: number | null; project?: string | null }> = gql`
  mutation CreateState($value: String, $position: Int, $project: ID) {
    createState(value: $value, position: $position, project: $project) {
      ${stateFields}
    }
  }
`;

export const UPDATE_STATE: TypedDocumentNode<{ updateState: StateProject | null }, { state: string; position?: number | null; icon?: number | null; value?: string | null }> = gql`
  mutation UpdateState($state: ID!, $position: Int, $icon: Int, $value: String) {
    updateState(state: $state, position: $position, icon: $icon, value: $value) {
      ${stateFields}
    }
  }
`;

export const DELETE_STATE: TypedDocumentNode<{ deleteState: StateProject | null }, { state: string }> = gql`
  mutation DeleteState($state: ID!) {
    deleteState(state: $state) {
      ${stateFields}
    }
  }
`;

export const UPDATE_STATES: TypedDocumentNode<{ updateStates: unknown }, { ids: string[]; positions: number[] }> = gql`
  mutation UpdateStates($ids: [ID], $positions: [Int]) {
    updateStates(ids: $ids, positions: $positions)
  }
`;
