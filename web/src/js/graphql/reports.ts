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

export interface StatsTask {
  id: string;
  author?: { id: string } | null;
  users?: ({ id: string } | null)[] | null;
  deadline?: string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  stateProject?: { id?: string | null; position?: number | null; icon?: number | null; value?: string | null } | null;
}

export interface ReportStatsVariables {
  projects: string[];
  startdate: string;
  enddate: string;
}

export const GET_REPORT: TypedDocumentNode<{ getReport: { teamTasks: (StatsTask | null)[] | null } | null }, ReportStatsVariables> = gql`
  query GetReport($projects: [ID], $startdate: String, $enddate: String) {
    getReport(projects: $projects, startdate: $startdate, enddate: $enddate) {
      teamTasks {
        id
        author {
          id
        }
        users {
          id
        }
        deadline
        createdAt
        updatedAt
        stateProject {
          id
          position
          icon
          value
        }
      }
    }
  }
`;
