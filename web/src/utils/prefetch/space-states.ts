import type { ApolloClient } from "@apollo/client";
import { GET_STATES_PROJECT } from "../../js/graphql/lists";
import { isTempId } from "../optimistic/generate-cuid";

/** At most this many state lists are asked for at once, so a team with hundreds of spaces never floods the page. */
export const MAX_STATES_IN_FLIGHT = 6;

/** `pending`: the spaces waiting or being asked for. */
type Queue = { waiting: string[]; pending: Set<string>; inFlight: number };

const queues = new WeakMap<ApolloClient, Queue>();

function queueOf(client: ApolloClient): Queue {
  let queue = queues.get(client);
  if (!queue) {
    queue = { waiting: [], pending: new Set(), inFlight: 0 };
    queues.set(client, queue);
  }
  return queue;
}

function cached(client: ApolloClient, project: string): boolean {
  try {
    return !!client.readQuery({ query: GET_STATES_PROJECT, variables: { project } });
  } catch {
    return false;
  }
}

function drain(client: ApolloClient, queue: Queue) {
  while (queue.inFlight < MAX_STATES_IN_FLIGHT && queue.waiting.length) {
    const project = queue.waiting.shift()!;
    if (cached(client, project)) {
      queue.pending.delete(project);
      continue;
    }
    queue.inFlight += 1;
    // A failed list is asked for again when its space is shown again.
    void client
      .query({ query: GET_STATES_PROJECT, variables: { project } })
      .catch(() => undefined)
      .finally(() => {
        queue.pending.delete(project);
        queue.inFlight -= 1;
        drain(client, queue);
      });
  }
}

/**
 * Loads a space's states into the cache once, when the space is shown or opened. `first` puts it ahead of the
 * spaces still waiting (the one the page opens on).
 */
export function requestSpaceStates(client: ApolloClient, project: string, { first = false }: { first?: boolean } = {}) {
  // A space still under its temporary id is asked for once the server's answer has given it its real id.
  if (!project || isTempId(project)) return;
  const queue = queueOf(client);
  if (queue.pending.has(project)) {
    if (first) {
      const at = queue.waiting.indexOf(project);
      if (at > 0) queue.waiting.unshift(...queue.waiting.splice(at, 1));
    }
    return;
  }
  if (cached(client, project)) return;
  queue.pending.add(project);
  if (first) queue.waiting.unshift(project);
  else queue.waiting.push(project);
  drain(client, queue);
}
