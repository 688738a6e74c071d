import { gql } from "@apollo/client";
import { taskListData } from "../types/field-lists";

// The task documents. The board's list and state queries live with the other list queries (./lists).

/** One task with what only the task dialog shows: its preview and linked resources. */
export const GET_TASK = gql`
  query GetTask($id: ID!) {
    getTask(id: $id) {
      ...taskListData
      preview
      githubLinks {
        id
        type
        githubId
        number
        title
        url
        branch
        state
        metadata
        createdAt
      }
    }
  }
  ${taskListData}
`;
