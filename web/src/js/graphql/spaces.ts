import { gql } from "@apollo/client";
import { projectData } from "../types/field-lists";

export const GET_PROJECTS = gql`
  query GetProjects {
    getProjects {
      ...projectData
    }
  }
  ${projectData}
`;

export const SUB_PROJECT = gql`
  subscription SubProject {
    subProject {
      ...projectData
    }
  }
  ${projectData}
`;

export const UPDATE_SPACE_POSITION = gql`
  mutation UpdateSpacePosition($project: ID!, $position: Float!) {
    updateSpacePosition(project: $project, position: $position)
  }
`;

/** The invitation link's token a member copies for a space: the server makes it, so an invitation is never guessed. */
export const INVITE_LINK = gql`
  mutation InviteLink($project: ID!) {
    inviteLink(project: $project)
  }
`;
