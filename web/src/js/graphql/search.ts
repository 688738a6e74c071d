import { gql, type TypedDocumentNode } from "@apollo/client";
import type { SearchType } from "../types";

export interface SearchVariables {
  text: string;
  filter: string;
  startdate?: string | null;
  enddate?: string | null;
  space?: string | null;
}

export const GET_SEARCH: TypedDocumentNode<{ getSearch: SearchType[] | null }, SearchVariables> = gql`
  query GetSearch($text: String, $filter: String, $startdate: DateTime, $enddate: DateTime, $space: ID) {
    getSearch(text: $text, filter: $filter, startdate: $startdate, enddate: $enddate, space: $space) {
      id
      type
      logo
      color
      emoji
      title
      description
      createdAt
      project
      projectTitle
      projectLogo
      projectColor
      messageId
      messageType
      link
    }
  }
`;
