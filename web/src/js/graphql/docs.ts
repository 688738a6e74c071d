import { gql } from "@apollo/client";
import { docData } from "../types/field-lists";

// The document documents. The list query GET_WALLS lives with the other list queries (./lists).

export const EDI_WALL = gql`
  mutation UpdateWall(
    $wall: ID!
    $description: String
    $cover: String
    $title: String
    $emoji: String
    $shared: Boolean
    $folder: ID
    $project: ID
  ) {
    updateWall(
      wall: $wall
      description: $description
      cover: $cover
      title: $title
      emoji: $emoji
      shared: $shared
      folder: $folder
      project: $project
    ) {
      ...docData
    }
  }
  ${docData}
`;

/** One doc by id (a mention that knows only the doc's id). */
export const GET_WALL = gql`
  query GetWall($id: ID!) {
    getWall(id: $id) {
      ...docData
    }
  }
  ${docData}
`;
