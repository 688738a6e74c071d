import { gql, type TypedDocumentNode } from "@apollo/client";
import type { ConversationAi, MessageAI } from "../types";

// The assistant's conversation documents. The two list queries live with the other list queries (./lists).

/** Where a question comes from; stored with the question and with its answer. */
export interface AiContext {
  spaceId?: string;
  category?: "workspace" | "tasks" | "docs" | "files" | "meets" | "settings" | (string & {});
  itemId?: string;
  action?: string;
}

export interface SetAiMessageVariables extends AiContext {
  aiconversation?: string;
  body?: string;
  type?: "user" | "ai" | (string & {});
}

export const SET_AI_CONVERSATION: TypedDocumentNode<{ setAiConversation: ConversationAi | null }, { type?: string }> = gql`
  mutation SetAiConversation($type: String) {
    setAiConversation(type: $type) {
      id
      name
      type
      createdAt
      lastMessage
    }
  }
`;

export const SET_AI_MESSAGE: TypedDocumentNode<{ setAiMessage: MessageAI | null }, SetAiMessageVariables> = gql`
  mutation SetAiMessage(
    $aiconversation: ID
    $body: String
    $type: String
    $persona: String
    $tone: String
    $spaceId: ID
    $category: String
    $itemId: ID
    $action: String
  ) {
    setAiMessage(
      aiconversation: $aiconversation
      body: $body
      type: $type
      persona: $persona
      tone: $tone
      spaceId: $spaceId
      category: $category
      itemId: $itemId
      action: $action
    ) {
      id
      body
      type
      createdAt
      spaceId
      category
      itemId
      action
    }
  }
`;

export const DEL_AI_CONVERSATION: TypedDocumentNode<{ delAiConversation: ConversationAi | null }, { id: string }> = gql`
  mutation DelAiConversation($id: ID!) {
    delAiConversation(id: $id) {
      id
      name
      type
      createdAt
      lastMessage
    }
  }
`;
