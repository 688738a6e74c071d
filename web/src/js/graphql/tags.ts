import { gql, type TypedDocumentNode } from "@apollo/client";
import type { Tag, Template } from "../types";
import { tagData, templateData } from "../types/field-lists";

// Tags and lists (one record, told apart by `isSprint`) and templates. The space's tag query, GET_TAGS,
// lives with the other list queries (./lists).

export interface SetTagVariables {
  name: string;
  project: string;
  isSprint?: boolean | null;
  color?: string | null;
}

export interface EdiTagVariables {
  id: string;
  name?: string | null;
  isSprint?: boolean | null;
  color?: string | null;
  tasks?: string[] | null;
}

export const SET_TAG: TypedDocumentNode<{ setTag: Tag | null }, SetTagVariables> = gql`
  mutation SetTag($name: String!, $project: ID!, $isSprint: Boolean, $color: String) {
    setTag(name: $name, project: $project, isSprint: $isSprint, color: $color) {
      ...tagData
    }
  }
  ${tagData}
`;

export const EDI_TAG: TypedDocumentNode<{ ediTag: Tag | null }, EdiTagVariables> = gql`
  mutation EdiTag($id: ID!, $name: String, $isSprint: Boolean, $color: String, $tasks: [ID]) {
    ediTag(id: $id, name: $name, isSprint: $isSprint, color: $color, tasks: $tasks) {
      ...tagData
    }
  }
  ${tagData}
`;

export const DEL_TAG: TypedDocumentNode<{ delTag: Tag | null }, { id: string }> = gql`
  mutation delTag($id: ID!) {
    delTag(id: $id) {
      ...tagData
    }
  }
  ${tagData}
`;

export type TemplateKind = "task" | "doc" | "list" | "space";

export interface TemplateParts {
  tasks?: string[] | null;
  docs?: string[] | null;
  lists?: string[] | null;
  spaces?: string[] | null;
}

export interface SetTemplateVariables extends TemplateParts {
  name?: string | null;
  type?: TemplateKind | null;
}

export interface EdiTemplateVariables extends TemplateParts {
  id: string;
  name?: string | null;
}

export const GET_TEMPLATES: TypedDocumentNode<{ getTemplates: Template[] | null }, Record<string, never>> = gql`
  query GetTemplates {
    getTemplates {
      ...templateData
    }
  }
  ${templateData}
`;

export const SET_TEMPLATE: TypedDocumentNode<{ setTemplate: Template | null }, SetTemplateVariables> = gql`
  mutation SetTemplate($name: String, $type: String, $tasks: [ID], $docs: [ID], $lists: [ID], $spaces: [ID]) {
    setTemplate(name: $name, type: $type, tasks: $tasks, docs: $docs, lists: $lists, spaces: $spaces) {
      ...templateData
    }
  }
  ${templateData}
`;

export const EDI_TEMPLATE: TypedDocumentNode<{ ediTemplate: Template | null }, EdiTemplateVariables> = gql`
  mutation EdiTemplate($id: ID!, $name: String, $tasks: [ID], $docs: [ID], $lists: [ID], $spaces: [ID]) {
    ediTemplate(id: $id, name: $name, tasks: $tasks, docs: $docs, lists: $lists, spaces: $spaces) {
      ...templateData
    }
  }
  ${templateData}
`;

export const DEL_TEMPLATE: TypedDocumentNode<{ delTemplate: Pick<Template, "id"> | null }, { id: string }> = gql`
  mutation DelTemplate($id: ID!) {
    delTemplate(id: $id) {
      id
    }
  }
`;
