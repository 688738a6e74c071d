import { gql } from "@apollo/client";
import { fileData, folderData } from "../types/field-lists";

// The file and folder documents. The list queries GET_FILES and GET_FOLDERS live with the other list queries (./lists).

/** Signed PUT addresses for a storage route and for its small copy beside it. */
export const SIGNED_UPLOAD_URL_QUERY = gql`
  query SignedUploadURL($filename: String!, $filetype: String!) {
    signedUploadURL(filename: $filename, filetype: $filetype) {
      original
      thumbnail
    }
  }
`;

/** A signed download address of a file; read without the cache, since addresses expire. */
export const SIGNED_DOWNLOAD_PUBLIC_URL_QUERY = gql`
  query SignedDownloadPublicURL($file: ID!) {
    signedDownloadPublicURL(file: $file)
  }
`;

export const SET_FILE = gql`
  mutation SetFile(
    $folder: ID
    $duration: Int
    $base64: String
    $category: String
    $name: String!
    $code: String!
    $type: String!
    $size: Float!
    $project: ID
    $task: ID
    $privat: ID
    $freelancer: ID
    $location: String!
  ) {
    setFile(
      folder: $folder
      duration: $duration
      base64: $base64
      category: $category
      name: $name
      code: $code
      type: $type
      size: $size
      project: $project
      task: $task
      privat: $privat
      freelancer: $freelancer
      location: $location
    ) {
      ...fileData
    }
  }
  ${fileData}
`;

export const GET_FILE = gql`
  query GetFile($file: ID) {
    getFile(file: $file) {
      ...fileData
    }
  }
  ${fileData}
`;

export const EDI_FILE = gql`
  mutation EdiFile($file: ID!, $shared: Boolean, $folder: ID, $name: String, $project: ID) {
    ediFile(file: $file, shared: $shared, folder: $folder, name: $name, project: $project) {
      ...fileData
    }
  }
  ${fileData}
`;

export const DEL_FILE = gql`
  mutation DelFileMutation($file: ID!) {
    delFile(file: $file) {
      id
    }
  }
`;

export const GET_FOLDER = gql`
  query GetFolder($folder: ID) {
    getFolder(folder: $folder) {
      ...folderData
    }
  }
  ${folderData}
`;

export const SET_FOLDER = gql`
  mutation SetFolder($name: String!, $project: ID!, $task: ID, $level: Int, $folder: ID, $type: String) {
    setFolder(name: $name, project: $project, task: $task, level: $level, folder: $folder, type: $type) {
      ...folderData
    }
  }
  ${folderData}
`;

export const EDI_FOLDER = gql`
  mutation EdiFolder($name: String!, $folder: ID) {
    ediFolder(name: $name, folder: $folder) {
      ...folderData
    }
  }
  ${folderData}
`;

export const DEL_FOLDER = gql`
  mutation DelFolder($folder: ID!) {
    delFolder(folder: $folder) {
      id
    }
  }
`;

export const PICS_QUERY = gql`
  query SuggestPics($name: String!, $value: Int) {
    suggestPics(name: $name, value: $value) {
      img
      name
    }
  }
`;

export const UPLOAD_PUBLIC_FILE = gql`
  mutation UploadPublicFile($file: String, $fileId: ID, $folder: String, $name: String) {
    uploadPublicFile(file: $file, fileId: $fileId, folder: $folder, name: $name) {
      url
      path
      mimeType
      size
    }
  }
`;
