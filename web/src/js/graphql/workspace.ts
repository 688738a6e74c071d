import { gql, type TypedDocumentNode } from "@apollo/client";
import type { OnboardingChecklist, Project, Team, TeamOnboarding, User } from "../types";
import { projectData, teamData, userData } from "../types/field-lists";

export interface SetProjectVariables {
  name: string;
  description?: string;
  users?: string[];
  newusers?: { email: string }[];
  logo?: string;
  color?: string;
  type?: string;
}

export interface EdiProjectVariables extends Partial<SetProjectVariables> {
  id: string;
}

export interface EdiUserVariables {
  id: string;
  resume?: { name?: string; type?: string; size?: number; url?: string; location?: string };
  currency?: string;
  rate?: number;
  firstname?: string;
  lastname?: string;
  description?: string;
  email?: string;
  password?: string;
  /** Required with a new password. */
  currentPassword?: string;
  profileImg?: string;
  role?: string;
  project?: string;
  theme?: string;
  onboardingChecklist?: Omit<OnboardingChecklist, "__typename">;
}

export type TeamOnboardingInput = Pick<
  TeamOnboarding,
  "role" | "teamSize" | "workType" | "currentTools" | "interestedFeatures" | "setupWorkspace" | "configureWorkspace" | "initialModal"
>;

export interface UpdateTeamVariables {
  team: string;
  logo?: string;
  url?: string;
  user?: string;
  kick?: string;
  name?: string;
  type?: string;
  ambientAnswers?: boolean;
  brainMention?: boolean;
  reportsAi?: boolean;
  meetingAssistant?: boolean;
}

export const GET_USER: TypedDocumentNode<{ getUser: User | null }, Record<string, never>> = gql`
  query GetUser {
    getUser {
      ...userData
    }
  }
  ${userData}
`;

export const GET_USERS: TypedDocumentNode<{ getUsers: User[] | null }, { project?: string; task?: string; auth?: boolean }> = gql`
  query GetUsers($project: ID, $task: ID, $auth: Boolean) {
    getUsers(project: $project, task: $task, auth: $auth) {
      id
      firstname
      lastname
      profileImg
      email
      isAuth
    }
  }
`;

export const GET_TEAM: TypedDocumentNode<{ getTeam: Team | null }, Record<string, never>> = gql`
  query GetTeam {
    getTeam {
      ...teamData
    }
  }
  ${teamData}
`;

export const GET_TEAMS: TypedDocumentNode<{ getTeams: Team[] | null }, Record<string, never>> = gql`
  query GetTeams {
    getTeams {
      ...teamData
    }
  }
  ${teamData}
`;

export const SET_PROJECT: TypedDocumentNode<{ setProject: Project | null }, SetProjectVariables> = gql`
  mutation SetProject(
    $name: String!
    $description: String
    $users: [ID!]
    $newusers: [Employee]
    $logo: String
    $color: String
    $type: String
  ) {
    setProject(
      name: $name
      description: $description
      users: $users
      newusers: $newusers
      logo: $logo
      color: $color
      type: $type
    ) {
      ...projectData
    }
  }
  ${projectData}
`;

export const EDI_PROJECT: TypedDocumentNode<{ ediProject: Project | null }, EdiProjectVariables> = gql`
  mutation EdiProject(
    $id: ID!
    $name: String
    $description: String
    $logo: String
    $newusers: [Employee]
    $users: [ID]
    $type: String
  ) {
    ediProject(
      id: $id
      name: $name
      description: $description
      logo: $logo
      newusers: $newusers
      users: $users
      type: $type
    ) {
      ...projectData
    }
  }
  ${projectData}
`;

export const DEL_PROJECT: TypedDocumentNode<{ delProject: { __typename?: "Project"; id: string } | null }, { project: string }> = gql`
  mutation DelProject($project: ID!) {
    delProject(project: $project) {
      id
    }
  }
`;

export const EDI_USER: TypedDocumentNode<{ ediUser: User | null }, EdiUserVariables> = gql`
  mutation EdiUser(
    $id: ID!
    $resume: FileInput
    $currency: String
    $rate: Int
    $firstname: String
    $lastname: String
    $description: String
    $email: String
    $password: String
    $currentPassword: String
    $profileImg: String
    $role: String
    $project: ID
    $theme: String
    $onboardingChecklist: OnboardingChecklistInput
  ) {
    ediUser(
      id: $id
      resume: $resume
      currency: $currency
      rate: $rate
      firstname: $firstname
      lastname: $lastname
      description: $description
      email: $email
      password: $password
      currentPassword: $currentPassword
      profileImg: $profileImg
      role: $role
      project: $project
      theme: $theme
      onboardingChecklist: $onboardingChecklist
    ) {
      ...userData
    }
  }
  ${userData}
`;

export const EDI_USER_LANGUAGE: TypedDocumentNode<{ ediUserLanguage: { __typename?: "User"; id: string } | null }, { id: string; language?: string; type?: string }> = gql`
  mutation EdiUserLanguage($id: ID!, $language: String, $type: String) {
    ediUserLanguage(id: $id, language: $language, type: $type) {
      id
    }
  }
`;

export const CONFIGURE_WORKSPACE: TypedDocumentNode<{ configureWorkspace: Team | null }, { team: string; onboarding: TeamOnboardingInput }> = gql`
  mutation ConfigureWorkspace($team: ID!, $onboarding: TeamOnboardingInput!) {
    configureWorkspace(team: $team, onboarding: $onboarding) {
      ...teamData
    }
  }
  ${teamData}
`;

export const SET_TEAM: TypedDocumentNode<{ setTeam: Team | null }, { name?: string; logo?: string }> = gql`
  mutation SetTeam($name: String, $logo: String) {
    setTeam(name: $name, logo: $logo) {
      ...teamData
    }
  }
  ${teamData}
`;

export const UPDATE_TEAM: TypedDocumentNode<{ updateTeam: Team | null }, UpdateTeamVariables> = gql`
  mutation UpdateTeam(
    $team: ID!
    $logo: String
    $url: String
    $user: ID
    $kick: ID
    $name: String
    $type: String
    $ambientAnswers: Boolean
    $brainMention: Boolean
    $reportsAi: Boolean
    $meetingAssistant: Boolean
  ) {
    updateTeam(
      team: $team
      logo: $logo
      url: $url
      user: $user
      kick: $kick
      name: $name
      type: $type
      ambientAnswers: $ambientAnswers
      brainMention: $brainMention
      reportsAi: $reportsAi
      meetingAssistant: $meetingAssistant
    ) {
      ...teamData
    }
  }
  ${teamData}
`;

export const LEAVE_TEAM: TypedDocumentNode<{ leaveTeam: Team | null }, { team: string }> = gql`
  mutation LeaveTeam($team: ID!) {
    leaveTeam(team: $team) {
      ...teamData
    }
  }
  ${teamData}
`;

export const ADD_USER_TEAM: TypedDocumentNode<{ addUserTeam: Team | null }, { text?: string; email?: string; id?: string; type?: string }> = gql`
  mutation AddUserTeam($text: String, $email: String, $id: ID, $type: String) {
    addUserTeam(text: $text, email: $email, id: $id, type: $type) {
      ...teamData
    }
  }
  ${teamData}
`;

export const REMOVE_USER_TEAM: TypedDocumentNode<{ removeUserTeam: Team | null }, { user: string; team: string }> = gql`
  mutation RemoveUserTeam($user: ID!, $team: ID!) {
    removeUserTeam(user: $user, team: $team) {
      ...teamData
    }
  }
  ${teamData}
`;

// The affiliate service's widget token for the signed-in user; the server signs
// it with the affiliate secret, which never reaches the client.
export const GET_REFERRAL_TOKEN: TypedDocumentNode<{ getReferralToken: string | null }, Record<string, never>> = gql`
  query GetReferralToken {
    getReferralToken
  }
`;

/** Each member's role in a team: `owner`, `admin` or `member`. */
export interface TeamMemberRole {
  user: string;
  role: string;
}

export const GET_TEAM_ROLES: TypedDocumentNode<{ getTeam: { __typename?: 'Team'; id: string; roles: TeamMemberRole[] | null } | null }, Record<string, never>> = gql`
  query GetTeamRoles {
    getTeam {
      id
      roles {
        user
        role
      }
    }
  }
`;

export const SET_TEAM_ROLE: TypedDocumentNode<
  { setTeamRole: { __typename?: 'Team'; id: string; roles: TeamMemberRole[] | null } | null },
  { team: string; user: string; role: string }
> = gql`
  mutation SetTeamRole($team: ID!, $user: ID!, $role: String!) {
    setTeamRole(team: $team, user: $user, role: $role) {
      id
      roles {
        user
        role
      }
    }
  }
`;
