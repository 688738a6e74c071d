import { gql } from "@apollo/client";

export const LOGIN = gql`
  mutation Login($email: String!, $password: String, $project: ID) {
    login(email: $email, password: $password, project: $project) {
      token
      user {
        id
        team {
          id
          url
        }
      }
    }
  }
`;

export const CHECK_EMAIL = gql`
  query CheckEmailMutation($email: String!) {
    checkEmail(email: $email)
  }
`;

export const SET_USER_BASIC = gql`
  mutation SetUserBasic(
    $firstname: String
    $lastname: String
    $email: String
    $password: String
    $profileImg: String
    $login: String
    $google: String
    $project: ID
    $invited: ID
  ) {
    setUserBasic(
      firstname: $firstname
      lastname: $lastname
      email: $email
      password: $password
      profileImg: $profileImg
      login: $login
      google: $google
      project: $project
      invited: $invited
    ) {
      token
      user {
        id
        firstname
        lastname
        email
      }
    }
  }
`;

export const EDI_USER_BASIC = gql`
  mutation EdiUserBasic(
    $id: ID!
    $firstname: String
    $lastname: String
    $email: String
    $password: String!
    $profileImg: String
    $token: String
  ) {
    ediUserBasic(
      id: $id
      firstname: $firstname
      lastname: $lastname
      email: $email
      password: $password
      profileImg: $profileImg
      token: $token
    ) {
      token
      user {
        id
      }
    }
  }
`;

export const FORGOT_PASSWORD = gql`
  mutation ForgotPassword($email: String!) {
    forgotPassword(email: $email)
  }
`;

export const UPDATE_PASSWORD = gql`
  mutation UpdatePassword($email: String!, $password: String!, $token: String!) {
    updatePassword(email: $email, password: $password, token: $token) {
      token
      user {
        id
      }
    }
  }
`;

export const VERIFY_ACCOUNT = gql`
  query VerifyAccount($email: String!, $token: String!) {
    verifyAccount(email: $email, token: $token) {
      token
      user {
        id
      }
    }
  }
`;

export const VERIFY_ACCOUNT_CODE = gql`
  query VerifyAccountCode($email: String!, $code: String!) {
    verifyAccountCode(email: $email, code: $code) {
      token
      user {
        id
      }
    }
  }
`;

export const RESEND_EMAIL = gql`
  mutation ResendEmail($email: String!) {
    resendEmail(email: $email)
  }
`;

export const JOIN_PROJECT = gql`
  mutation JoinProject($project: ID!) {
    joinProject(project: $project) {
      id
    }
  }
`;

export const LOGOUT = gql`
  mutation Logout {
    logout
  }
`;

export const REMOVE_ACCOUNT = gql`
  mutation RemoveAccount {
    removeAccount
  }
`;
