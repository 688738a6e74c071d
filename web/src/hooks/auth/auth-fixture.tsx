// Test fixture: an Apollo client over a scripted server that records what it was sent,
// and a router spy that records where the app went.
import { ApolloClient, ApolloLink, InMemoryCache } from "@apollo/client";
import { useLocation } from "react-router";
import { Observable } from "rxjs";

export type Sent = { name: string; variables: Record<string, unknown> }[];

/** A client whose every operation is answered by `answer` (an Error fails the operation). */
export function scriptedClient(answer: (name: string) => ApolloLink.Result | Error) {
  const sent: Sent = [];
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        const name = operation.operationName ?? "";
        sent.push({ name, variables: operation.variables });
        const result = answer(name);
        if (result instanceof Error) observer.error(result);
        else {
          observer.next(result);
          observer.complete();
        }
      }),
  );
  const client = new ApolloClient({ link, cache: new InMemoryCache() });
  return { sent, client };
}

/** `Spy`, rendered inside a router, keeps `where.path` at the current path and query. */
export function locationSpy() {
  const where = { path: "" };
  function Spy() {
    const location = useLocation();
    where.path = location.pathname + location.search;
    return null;
  }
  return { where, Spy };
}
