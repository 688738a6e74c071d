import { gql } from "@apollo/client";
import {
  docData,
  eventData,
  fileData,
  folderData,
  messageData,
  privatsData,
  reactionData,
  taskListData,
  teamData,
  userData,
} from "../types/field-lists";
import { githubInstallationData } from "./integrations";

// The dashboard's live-update subscriptions; each selects its entity's field list.

export const SUB_MESSAGE = gql`
  subscription SubMessage {
    subMessage {
      ...messageData
      # A deletion arrives as the message with this set.
      deletedAt
    }
  }
  ${messageData}
`;

export const SUB_PRIVAT = gql`
  subscription SubPrivat {
    subPrivat {
      ...privatsData
    }
  }
  ${privatsData}
`;

export const SUB_TASK = gql`
  subscription SubTask($team: ID!) {
    subTask(team: $team) {
      ...taskListData
    }
  }
  ${taskListData}
`;

export const SUB_FILE = gql`
  subscription SubFile($team: ID!) {
    subFile(team: $team) {
      ...fileData
    }
  }
  ${fileData}
`;

export const SUB_FOLDER = gql`
  subscription SubFolder($team: ID!) {
    subFolder(team: $team) {
      ...folderData
    }
  }
  ${folderData}
`;

export const SUB_DOC = gql`
  subscription SubDoc($team: ID!) {
    subDoc(team: $team) {
      ...docData
    }
  }
  ${docData}
`;

export const SUB_EVENT = gql`
  subscription SubEvent {
    subEvent {
      ...eventData
    }
  }
  ${eventData}
`;

export const SUB_TEAM = gql`
  subscription SubTeam($user: ID!) {
    subTeam(user: $user) {
      ...teamData
    }
  }
  ${teamData}
`;

export const SUB_USER = gql`
  subscription SubUser($team: ID!) {
    subUser(team: $team) {
      ...userData
    }
  }
  ${userData}
`;

export const SUB_REACTION = gql`
  subscription SubReaction {
    subReaction {
      ...reactionData
    }
  }
  ${reactionData}
`;

export const SUB_GITHUB_INSTALLATION = gql`
  subscription SubGithubInstallation {
    subGithubInstallation {
      ...githubInstallationData
      installationId
      accountId
      createdAt
      updatedAt
    }
  }
  ${githubInstallationData}
`;
