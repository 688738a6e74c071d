import { gql, type TypedDocumentNode } from "@apollo/client";
import type { File, Wall } from "../types";
import { docData, fileData } from "../types/field-lists";

export const GET_RECENT_ACTIVITY: TypedDocumentNode<{ getRecentActivity: { docs?: Wall[] | null; files?: File[] | null } | null }, { project?: string }> = gql`
  query GetRecentActivity($project: ID) {
    getRecentActivity(project: $project) {
      docs {
        ...docData
      }
      files {
        ...fileData
      }
    }
  }
  ${docData}
  ${fileData}
`;
