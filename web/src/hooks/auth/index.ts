export { useAuthentification } from "./use-authentification";
export { useUserAuth } from "./use-user-auth";
export { useUserDelete } from "./use-user-delete";
export { authEvents, authPage, type AuthFieldErrors, type VerificationResult } from "./auth-helpers";
