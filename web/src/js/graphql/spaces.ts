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
