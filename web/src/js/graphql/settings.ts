import { gql, type TypedDocumentNode } from "@apollo/client";
import type { DeletedItem, Setting } from "../types";
import { deletedItemData } from "../types/field-lists";

export interface SetSettingVariables {
  id?: string;
  name: string;
  active: boolean;
  type?: string;
}

export const SET_SETTING: TypedDocumentNode<{ setSetting: Setting | null }, SetSettingVariables> = gql`
  mutation SetSetting($id: ID, $name: String!, $active: Boolean!, $type: String) {
    setSetting(id: $id, name: $name, active: $active, type: $type) {
      id
      name
      active
    }
  }
`;

export const GET_DELETED_ITEMS: TypedDocumentNode<{ getDeletedItems: DeletedItem[] | null }, Record<string, never>> = gql`
  query GetDeletedItems {
    getDeletedItems {
      ...deletedItemData
    }
  }
  ${deletedItemData}
`;

export const RESTORE_DELETED_ITEM: TypedDocumentNode<{ restoreDeletedItem: DeletedItem | null }, { id: string; type: string }> = gql`
  mutation RestoreDeletedItem($id: ID!, $type: String!) {
    restoreDeletedItem(id: $id, type: $type) {
      ...deletedItemData
    }
  }
  ${deletedItemData}
`;

export const PURGE_DELETED_ITEM: TypedDocumentNode<{ purgeDeletedItem: Pick<DeletedItem, "__typename" | "id"> | null }, { id: string; type: string }> = gql`
  mutation PurgeDeletedItem($id: ID!, $type: String!) {
    purgeDeletedItem(id: $id, type: $type) {
      id
    }
  }
`;
