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
