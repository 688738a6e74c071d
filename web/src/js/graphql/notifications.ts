import { gql, type TypedDocumentNode } from "@apollo/client";
import type { Notification } from "../types";
import { notificationData } from "../types/field-lists";

// The notification centre's live feed and marks, and the browser's push registration.

export const SUB_NOTIFICATION: TypedDocumentNode<{ subNotification: Notification | null }> = gql`
  subscription SubNotification {
    subNotification {
      ...notificationData
    }
  }
  ${notificationData}
`;

export const READ_NOTIFICATION: TypedDocumentNode<{ readNotifications: boolean | null }> = gql`
  mutation ReadNotifications {
    readNotifications
  }
`;

export const MARK_NOTIFICATION: TypedDocumentNode<{ markNotification: Notification | null }, { notification: string }> = gql`
  mutation MarkNotification($notification: ID) {
    markNotification(notification: $notification) {
      ...notificationData
    }
  }
  ${notificationData}
`;

export const SET_IDBROWSER: TypedDocumentNode<{ setIdbrowser: boolean | null }, { token: string }> = gql`
  mutation SetIdbrowser($token: String) {
    setIdbrowser(token: $token)
  }
`;
