import { ApolloLink } from "@apollo/client";
import type { GraphQLFormattedError } from "graphql";
import { Observable, from, mergeMap, of, timer } from "rxjs";

declare module "@apollo/client" {
  interface DefaultContext {
    /** Set by the caller: errors never produce a toast. */
    silentError?: boolean;
    /** Set by the rules: already replayed after a token refresh. */
    didRefresh?: boolean;
    /** Set by the rules: already replayed once after a transient error. */
    didRetryOnce?: boolean;
  }
}

export const TRANSIENT_RETRY_MS = 500;

const TOKEN_TEXTS = ["No access token", "Token expired or invalid", "jwt expired", "JWT expired", "token has expired"];

export function isTokenMessage(message: string): boolean {
  if (TOKEN_TEXTS.some((text) => message.includes(text))) return true;
  const lower = message.toLowerCase();
  return lower.includes("token expired") || lower.includes("expired token");
}

export interface RuleContext {
  silentError?: boolean;
  didRefresh?: boolean;
  didRetryOnce?: boolean;
}

/**
 * What one GraphQL error asks for:
 * - `next`: skipped, look at the next error;
 * - `signin`: give up on the session and load the sign-in page, nothing more for this answer;
 * - `refresh`: refresh the session and replay the operation;
 * - `retry`: replay the operation after a short wait;
 * - `stop`: already replayed; the answer reaches the caller untouched;
 * - `toast`: show the server's message, then look at the next error.
 */
export type GraphqlErrorAction = "next" | "signin" | "refresh" | "retry" | "stop" | "toast";

export function ruleForGraphqlError(
  error: { message?: string; path?: ReadonlyArray<string | number> },
  context: RuleContext,
  onMeetingRoomPage: boolean,
): GraphqlErrorAction {
  const message = error.message ?? "";
  const field = error.path?.[0];
  const token = isTokenMessage(message);
  if (onMeetingRoomPage && token) return "next";
  if (message.includes("No access token")) return "signin";
  if (token) return context.didRefresh ? "stop" : "refresh";
  if (field === "getWall" && message.includes("non-nullable")) return "next";
  const transient =
    field === "lastViewed" ||
    field === "getMessages" ||
    field === "getFolder" ||
    (field === "getTask" && (message.includes("Wrong Task") || message.includes("non-nullable")));
  if (transient) return context.didRetryOnce ? "stop" : "retry";
  if (context.silentError) return "next";
  return "toast";
}

/** What a network error asks for; other network errors show nothing. */
export function ruleForNetworkError(
  message: string,
  context: RuleContext,
  onMeetingRoomPage: boolean,
): "signin" | "refresh" | "none" {
  if (onMeetingRoomPage) return "none";
  if (message.includes("No access token")) return "signin";
  if (isTokenMessage(message)) return context.didRefresh ? "none" : "refresh";
  return "none";
}

export interface ErrorRuleDeps {
  /** Renews the session unless it was renewed since the request carried `sentWith`. */
  refresh: (sentWith?: string | null) => Promise<void>;
  /** What a request carries when it is sent (see `sessionStamp`). */
  stamp?: () => string | null;
  toast: (message: string) => void;
  /** Gives up on the session and loads the sign-in page. */
  endSession: () => void;
  isMeetingRoomPage: () => boolean;
  retryDelayMs?: number;
}

type Result = ApolloLink.Result;

function errorMessage(error: unknown): string {
  if (error && typeof error === "object" && "message" in error) return String((error as { message: unknown }).message ?? "");
  return String(error ?? "");
}

/** The server will not renew this session: the client gives up on it. */
export const isRefreshRefused = (error: unknown): boolean => errorMessage(error).includes("Invalid refresh token");

/** The first link of the chain: turns errors into a redirect, a replay, silence or a toast. */
export function createErrorLink(deps: ErrorRuleDeps): ApolloLink {
  const retryDelayMs = deps.retryDelayMs ?? TRANSIENT_RETRY_MS;
  // Replays run through these same rules again, with the flags now set.
  const run = (operation: ApolloLink.Operation, forward: ApolloLink.ForwardFunction): Observable<Result> => {
    // What the request carried, so a renewal that finished meanwhile is not made twice.
    let sentWith: string | null | undefined;

    const refreshThenReplay = (): Observable<Result> => {
      operation.setContext({ didRefresh: true });
      const refreshed = deps.refresh(sentWith).catch((error: unknown) => {
        if (isRefreshRefused(error)) deps.endSession();
        // The caller receives the refresh failure.
        throw error;
      });
      return from(refreshed).pipe(mergeMap(() => run(operation, forward)));
    };

    const handleResult = (result: Result): Observable<Result> => {
      const errors = (result as { errors?: ReadonlyArray<GraphQLFormattedError> }).errors;
      if (!errors || errors.length === 0) return of(result);
      const meetingRoom = deps.isMeetingRoomPage();
      for (const error of errors) {
        const action = ruleForGraphqlError(error, operation.getContext(), meetingRoom);
        switch (action) {
          case "next":
            continue;
          case "toast":
            deps.toast(error.message ?? "");
            continue;
          case "signin":
            deps.endSession();
            return of(result);
          case "stop":
            return of(result);
          case "refresh":
            return refreshThenReplay();
          case "retry":
            operation.setContext({ didRetryOnce: true });
            return timer(retryDelayMs).pipe(mergeMap(() => run(operation, forward)));
        }
      }
      return of(result);
    };

    return new Observable<Result>((observer) => {
      let inner: { unsubscribe(): void } | undefined;
      sentWith = deps.stamp?.();
      const sub = forward(operation)
        .pipe(mergeMap(handleResult))
        .subscribe({
          next: (value) => observer.next(value),
          complete: () => observer.complete(),
          error: (error) => {
            const action = ruleForNetworkError(errorMessage(error), operation.getContext(), deps.isMeetingRoomPage());
            if (action === "signin") deps.endSession();
            if (action !== "refresh") {
              observer.error(error);
              return;
            }
            inner = refreshThenReplay().subscribe(observer);
          },
        });
      return () => {
        sub.unsubscribe();
        inner?.unsubscribe();
      };
    });
  };

  return new ApolloLink((operation, forward) => run(operation, forward));
}

