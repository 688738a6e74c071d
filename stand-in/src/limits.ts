import { GraphQLError, Kind, type DocumentNode, type FragmentDefinitionNode, type SelectionSetNode } from "graphql";

// What one GraphQL document may ask: deep enough and large enough for every page of the client, no more. A query
// that nests `team { users { team … } }` without end, or repeats fields by aliases and fragments, is refused before
// anything runs.

/** Deepest field nesting one operation may reach. */
export const MAX_DEPTH = 10;
/** Most fields one operation may select, each fragment counted wherever it is spread. */
export const MAX_COST = 1000;
/** Largest request body of the API. */
export const MAX_BODY_BYTES = 16 * 1024 * 1024;
/** Largest request body without a session: what the sign-in, sign-up and public pages send is small. */
export const MAX_SIGNED_OUT_BODY_BYTES = 64 * 1024;
/** Longest GraphQL document: the client's largest is a few KiB; a longer one is refused before it is parsed. */
export const MAX_DOCUMENT_BYTES = 64 * 1024;

export const LIMIT_ERRORS = {
  depth: `The query is nested too deeply (at most ${MAX_DEPTH} levels)`,
  cost: `The query asks for too many fields (at most ${MAX_COST})`,
  bodySize: `The request body is too large (at most ${MAX_BODY_BYTES} bytes)`,
  signedOutBodySize: `The request body is too large without a session (at most ${MAX_SIGNED_OUT_BODY_BYTES} bytes)`,
  documentSize: `The query is too long (at most ${MAX_DOCUMENT_BYTES} bytes)`,
  notJson: "Body must be JSON",
  shape: "Body must be a JSON object with a string query, and variables an object when given",
  badAddress: "Malformed address",
} as const;

/** The depth and the field count of a document's operations, fragments expanded where they are spread. */
export function measure(doc: DocumentNode): { depth: number; cost: number } {
  const fragments = new Map<string, FragmentDefinitionNode>();
  for (const d of doc.definitions) if (d.kind === Kind.FRAGMENT_DEFINITION) fragments.set(d.name.value, d);
  let cost = 0;
  let depth = 0;
  const walk = (set: SelectionSetNode | undefined, level: number, spread: Set<string>) => {
    // Past the limits the answer is known: stop walking (a fragment cycle, too, ends here).
    if (!set || cost > MAX_COST || level > MAX_DEPTH + 1) return;
    for (const s of set.selections) {
      if (s.kind === Kind.FIELD) {
        cost++;
        if (s.selectionSet) {
          depth = Math.max(depth, level + 1);
          walk(s.selectionSet, level + 1, spread);
        } else depth = Math.max(depth, level);
      } else if (s.kind === Kind.INLINE_FRAGMENT) walk(s.selectionSet, level, spread);
      else {
        const f = fragments.get(s.name.value);
        if (f && !spread.has(f.name.value)) walk(f.selectionSet, level, new Set([...spread, f.name.value]));
      }
    }
  };
  for (const d of doc.definitions) if (d.kind === Kind.OPERATION_DEFINITION) walk(d.selectionSet, 1, new Set());
  return { depth, cost };
}

/** The refusal of a document's text past its length, decided before it is parsed; or null. */
export function overLength(query: string): GraphQLError | null {
  // A character is at least one byte: only a text near the limit needs counting.
  if (query.length <= MAX_DOCUMENT_BYTES / 4) return null;
  return Buffer.byteLength(query, "utf8") > MAX_DOCUMENT_BYTES ? new GraphQLError(LIMIT_ERRORS.documentSize) : null;
}

/** The refusal of a document past the limits, or null. */
export function overLimits(doc: DocumentNode): GraphQLError | null {
  const { depth, cost } = measure(doc);
  if (depth > MAX_DEPTH) return new GraphQLError(LIMIT_ERRORS.depth);
  if (cost > MAX_COST) return new GraphQLError(LIMIT_ERRORS.cost);
  return null;
}
