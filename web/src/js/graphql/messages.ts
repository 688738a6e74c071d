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
