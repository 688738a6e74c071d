import { gql, type TypedDocumentNode } from "@apollo/client";
import type { GithubInstallation } from "../types";

export type SyncOptions = Pick<GithubInstallation, "id" | "syncPrStatus" | "autoLinkByTaskId" | "createTasksFromIssues" | "issuesProjectId">;

/** What the integrations page shows of an installation; the live updates carry it too. */
export const githubInstallationData = gql`
  fragment githubInstallationData on GithubInstallation {
    id
    accountLogin
    targetType
    syncPrStatus
    autoLinkByTaskId
    createTasksFromIssues
    issuesProjectId
    repositories {
      id
      fullName
      htmlUrl
      project {
        id
        name
      }
    }
  }
`;

export const GET_GITHUB_INSTALLATIONS: TypedDocumentNode<{ getGithubInstallations: GithubInstallation[] | null }, Record<string, never>> = gql`
  query GetGithubInstallations {
    getGithubInstallations {
      ...githubInstallationData
    }
  }
  ${githubInstallationData}
`;

export const DISCONNECT_GITHUB_INSTALLATION: TypedDocumentNode<{ disconnectGithubInstallation: Pick<GithubInstallation, "id"> | null }, { installationId: number }> = gql`
  mutation DisconnectGithubInstallation($installationId: Int!) {
    disconnectGithubInstallation(installationId: $installationId) {
      id
    }
  }
`;

export interface SyncSettingsVariables {
  installationId: number;
  syncPrStatus?: boolean;
  autoLinkByTaskId?: boolean;
  createTasksFromIssues?: boolean;
  issuesProjectId?: string;
}

export const UPDATE_GITHUB_SYNC_SETTINGS: TypedDocumentNode<{ updateGithubInstallationSettings: SyncOptions | null }, SyncSettingsVariables> = gql`
  mutation UpdateGithubInstallationSettings(
    $installationId: Int!
    $syncPrStatus: Boolean
    $autoLinkByTaskId: Boolean
    $createTasksFromIssues: Boolean
    $issuesProjectId: ID
  ) {
    updateGithubInstallationSettings(
      installationId: $installationId
      syncPrStatus: $syncPrStatus
      autoLinkByTaskId: $autoLinkByTaskId
      createTasksFromIssues: $createTasksFromIssues
      issuesProjectId: $issuesProjectId
    ) {
      id
      syncPrStatus
      autoLinkByTaskId
      createTasksFromIssues
      issuesProjectId
    }
  }
`;

/**
 * Where the desktop program's connection starts: GitHub's installation page, with a state the server keeps for this
 * user and team. The system browser it opens in has no session, so the return ends on a page of its own and this
 * page learns of the installation from the live updates (and on focus).
 */
export const START_GITHUB_CONNECTION: TypedDocumentNode<{ startGithubConnection: string }, { team?: string }> = gql`
  mutation StartGithubConnection($team: ID) {
    startGithubConnection(team: $team)
  }
`;
