import { gql } from "@apollo/client";
import {
  docData,
  fileData,
  folderData,
  meetingroomData,
  notificationData,
  privatsData,
  tagData,
  taskListData,
  videocallData,
} from "../types/field-lists";

// The workspace's list queries that the start-up prefetch and the unread count read.

export const GET_PRIVATS = gql`
  query GetPrivats {
    getPrivats {
      ...privatsData
    }
  }
  ${privatsData}
`;

/** The tasks that have a chat: the chat-only board variant. */
export const GET_TASKS_CHAT = gql`
  query GetTasksChat {
    getTasksNew(onlyChat: true) {
      ...taskListData
      cover
      lastMessage
      updated
    }
  }
  ${taskListData}
`;

export const GET_TASKS = gql`
  query GetTasksNew(
    $project: ID
    $stateProject: ID
    $assignees: [ID]
    $duedate: String
    $first: Int
    $skip: Int
    $sort: String
    $sortDirection: String
    $name: String
  ) {
    getTasksNew(
      project: $project
      stateProject: $stateProject
      assignees: $assignees
      duedate: $duedate
      first: $first
      skip: $skip
      sort: $sort
      sortDirection: $sortDirection
      name: $name
    ) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const GET_STATES_PROJECT = gql`
  query GetStatesProject($project: ID) {
    getStatesProject(project: $project) {
      id
      value
      position
      icon
    }
  }
`;

export const GET_TAGS = gql`
  query GetTags($project: ID) {
    getTags(project: $project) {
      ...tagData
    }
  }
  ${tagData}
`;

export const GET_FILES = gql`
  query GetFiles(
    $project: ID
    $task: ID
    $privat: ID
    $category: String
    $portfolio: ID
    $folder: ID
    $offset: Int
    $limit: Int
  ) {
    getFiles(
      project: $project
      task: $task
      privat: $privat
      category: $category
      portfolio: $portfolio
      folder: $folder
      offset: $offset
      limit: $limit
    ) {
      ...fileData
    }
  }
  ${fileData}
`;

/** `offset` and `limit` page the list; without them the server answers every folder of the place. */
export const GET_FOLDERS = gql`
  query GetFolders($project: ID, $type: String, $folder: ID, $offset: Int, $limit: Int) {
    getFolders(project: $project, type: $type, folder: $folder, offset: $offset, limit: $limit) {
      ...folderData
    }
  }
  ${folderData}
`;

export const GET_WALLS = gql`
  query GetWalls($project: ID, $folder: ID, $limit: Int, $offset: Int) {
    getWalls(project: $project, folder: $folder, limit: $limit, offset: $offset) {
      ...docData
    }
  }
  ${docData}
`;

export const GET_NOTIFICATIONS = gql`
  query GetNotifications($project: ID, $first: Int, $after: Int) {
    getNotifications(project: $project, first: $first, after: $after) {
      ...notificationData
    }
  }
  ${notificationData}
`;

export const GET_VIDEOCALLS = gql`
  query GetVideocalls {
    getVideocalls {
      ...videocallData
    }
  }
  ${videocallData}
`;

export const GET_MEETINGROOMS = gql`
  query GetMeetingrooms {
    getMeetingrooms {
      ...meetingroomData
    }
  }
  ${meetingroomData}
`;

export const GET_AI_CONVERSATIONS = gql`
  query GetAiConversations {
    getAiConversations {
      id
      name
      type
      createdAt
      lastMessage
    }
  }
`;

export const GET_AI_MESSAGES = gql`
  query GetAiMessages($aiconversation: ID!) {
    getAiMessages(aiconversation: $aiconversation) {
      id
      body
      type
      createdAt
      spaceId
      category
      itemId
      action
    }
  }
`;
