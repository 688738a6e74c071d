import { gql, type TypedDocumentNode } from "@apollo/client";
import type { Report } from "../types";

export interface ReportsVariables {
  project?: string;
  date?: string;
  user?: string;
}

export const GET_REPORTS: TypedDocumentNode<{ getReports: Report[] | null }, ReportsVariables> = gql`
  query GetReports($project: ID, $date: String, $user: ID) {
    getReports(project: $project, date: $date, user: $user) {
      id
      content
      space {
        id
        name
        logo
        color
      }
      dateStart
      dateEnd
    }
  }
`;
