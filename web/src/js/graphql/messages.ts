import { gql } from "@apollo/client";
import { messageData, privatsData } from "../types/field-lists";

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

export const SET_MESSAGE = gql`
  mutation SetMessage(
    $id: ID
    $body: String
    $project: ID
    $meetingroom: ID
    $privat: ID
    $task: ID
    $type: String
    $file: ID
    $entities: [EntityInput]
    $parentId: ID
  ) {
    setMessage(
      id: $id
      body: $body
      project: $project
      meetingroom: $meetingroom
      privat: $privat
      task: $task
      type: $type
      file: $file
      entities: $entities
      parentId: $parentId
    ) {
      ...messageData
    }
  }
  ${messageData}
`;

/** An edit sends the mentions of its new body, so they survive it. */
export const EDI_MESSAGE = gql`
  mutation EdiMessage($id: ID!, $body: String, $entities: [EntityInput]) {
    ediMessage(id: $id, body: $body, entities: $entities) {
      ...messageData
    }
  }
  ${messageData}
`;

export const SET_REACTION = gql`
  mutation SetReaction($messageId: ID!, $emoji: String!) {
    setReaction(messageId: $messageId, emoji: $emoji) {
      id
      emoji
      user {
        id
      }
    }
  }
`;

export const DEL_REACTION = gql`
  mutation DelReaction($id: ID!) {
    delReaction(id: $id) {
      id
    }
  }
`;

export const DEL_MESSAGE = gql`
  mutation DelMessage($id: ID!) {
    delMessage(id: $id) {
      ...messageData
    }
  }
  ${messageData}
`;

/** Finds or creates the private conversation with a member (`id`) or an invited address (`email`), posting `text`. */
export const SET_PRIVAT = gql`
  mutation SetPrivat($text: String, $email: String, $id: ID) {
    setPrivat(text: $text, email: $email, id: $id) {
      ...privatsData
    }
  }
  ${privatsData}
`;
