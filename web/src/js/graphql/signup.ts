import { gql } from "@apollo/client";

export const GET_USER_BASIC = gql`
  query GetUserBasic($id: ID!) {
    getUserBasic(id: $id) {
      id
      email
    }
  }
`;

export const GET_PROJECT_BASIC = gql`
  query GetProjectBasic($id: ID!) {
    getProjectBasic(id: $id) {
      id
      name
      logo
      color
    }
  }
`;
