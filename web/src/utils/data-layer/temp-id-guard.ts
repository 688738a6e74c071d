import { ApolloLink } from "@apollo/client";
import { Observable } from "rxjs";

/** The ids the client stamps on records whose real id the server has not chosen yet (`temp-project-1734…`). */
const STAMPED_TEMP_ID = /^temp-(?:[a-z]+-)*\d{10,}$/;

/** The first temporary id among an operation's variables (at any depth), if any. */
export function findTempId(value: unknown, depth = 0): string | undefined {
  if (typeof value === "string") return STAMPED_TEMP_ID.test(value) ? value : undefined;
  if (depth > 4 || !value || typeof value !== "object") return undefined;
  for (const item of Array.isArray(value) ? value : Object.values(value)) {
    const found = findTempId(item, depth + 1);
    if (found) return found;
  }
  return undefined;
}

export class TempIdError extends Error {
  constructor(
    readonly operationName: string,
    readonly tempId: string,
  ) {
    super(`${operationName || "operation"} names ${tempId}, which the server has not confirmed yet`);
    this.name = "TempIdError";
  }
}

/**
 * Keeps every operation that names a record the server does not know yet (an optimistic record still under its
 * temporary id) from going out: the server could only refuse it and toast its refusal. The caller gets an error
 * and no toast; screens ask again with the real id once the answer has replaced the record.
 */
export function createTempIdGuard(): ApolloLink {
  return new ApolloLink((operation, forward) => {
    const tempId = findTempId(operation.variables);
    if (!tempId) return forward(operation);
    return new Observable<ApolloLink.Result>((observer) => {
      console.debug(`not sent: ${operation.operationName} names the temporary id ${tempId}`);
      observer.error(new TempIdError(operation.operationName ?? "", tempId));
    });
  });
}
