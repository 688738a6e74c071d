import { gql } from "@apollo/client";
import { docData } from "../types/field-lists";

// The document documents. The list query GET_WALLS lives with the other list queries (./lists).

export const EDI_WALL = gql`
  mutation UpdateWall(
    $wall: ID!
    $description: String
    $cover: String
    $title: String
    $emoji: String
    $shared: Boolean
    $folder: ID
    $project: ID
  ) {
    updateWall(
      wall: $wall
      description: $description
      cover: $cover
      title: $title
      emoji: $emoji
      shared: $shared
      folder: $folder
      project: $project
    ) {
      ...docData
    }
  }
  ${docData}
`;

/** One doc by id (a mention that knows only the doc's id). */
export const GET_WALL = gql`
  query GetWall($id: ID!) {
    getWall(id: $id) {
      ...docData
    }
  }
  ${docData}
`;

/** A shared doc, readable without a session (the public page). */
export const GET_WALL_PUBLIC = gql`
  query GetWorkspace($workspace: ID!) {
    getWorkspace(workspace: $workspace) {
      id
      title
      cover
      emoji
      shared
      description
    }
  }
`;

export const SET_WORKSPACE = gql`
  mutation SetWorkspace($id: ID, $title: String, $project: ID, $folder: ID, $description: String, $cover: String) {
    setWorkspace(id: $id, title: $title, project: $project, folder: $folder, description: $description, cover: $cover) {
      ...docData
    }
  }
  ${docData}
`;

export const DEL_WORKSPACE = gql`
  mutation DelWorkspace($wall: ID!) {
    delWorkspace(wall: $wall) {
      id
    }
  }
`;

export const DUPLICATE_WORKSPACE = gql`
  mutation DuplicateWorkspace($id: ID!) {
    duplicateWorkspace(id: $id) {
      ...docData
    }
  }
  ${docData}
`;

const versionFields = `
  id
  createdAt
  kind
  authors {
    id
    firstname
    lastname
    profileImg
  }
`;

export const SET_DOCUMENT_VERSION = gql`
  mutation SetDocumentVersion($document: ID!, $content: String!, $kind: String) {
    setDocumentVersion(document: $document, content: $content, kind: $kind) {${versionFields}}
  }
`;

export const GET_DOCUMENT_VERSIONS = gql`
  query GetDocumentVersions($document: ID!) {
    getDocumentVersions(document: $document) {${versionFields}}
  }
`;

export const GET_DOCUMENT_VERSION = gql`
  query GetDocumentVersion($id: ID!) {
    getDocumentVersion(id: $id) {
      id
      content
    }
  }
`;

/** A signed address of a media block of a shared doc, for readers without a session. */
export const SIGNED_DOWNLOAD_PUBLIC_URL_DOC = gql`
  query SignedDownloadPublicURLDoc($url: String!) {
    signedDownloadPublicURLDoc(url: $url)
  }
`;
