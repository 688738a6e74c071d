import { gql } from "@apollo/client";
import { messageData } from "../types/field-lists";

export const GET_MESSAGES = gql`
  query GetMessages($project: ID, $invitation: ID, $meetingroom: ID, $task: ID, $privat: ID, $before: ID) {
    getMessages(
      project: $project
      invitation: $invitation
      meetingroom: $meetingroom
      task: $task
      privat: $privat
      before: $before
    ) {
      ...messageData
    }
  }
  ${messageData}
`;

/** Marks a conversation read up to now for the current user; exactly one conversation variable is given. */
export const LAST_VIEWED = gql`
  mutation LastViewed($project: ID, $privat: ID, $task: ID, $meetingroom: ID) {
    lastViewed(project: $project, privat: $privat, task: $task, meetingroom: $meetingroom)
  }
`;
