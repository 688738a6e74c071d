import { SDL } from "./schema.ts";
import { buildSchema, Kind, validate, type DocumentNode } from "graphql";
import { expect, it } from "vitest";
import { MAX_COST, MAX_DEPTH, measure } from "./limits.ts";

// Every document the web client sends must fit this server's schema: a field the contract lacks fails here.
const schema = buildSchema(SDL);
// Loaded by path so the type check of this folder does not walk into the client's sources.
const clientDocuments = new URL("../../web/src/js/graphql/index.ts", import.meta.url).pathname;
const documents: unknown = await import(/* @vite-ignore */ clientDocuments);

const operations = Object.entries(documents as Record<string, unknown>).filter(
  (e): e is [string, DocumentNode] =>
    !!e[1] && typeof e[1] === "object" && (e[1] as DocumentNode).kind === Kind.DOCUMENT,
);

it("finds the client's documents", () => {
  expect(operations.length).toBeGreaterThan(0);
});

it.each(operations)("%s fits the schema", (_name, doc) => {
  expect(validate(schema, doc).map((e) => e.message)).toEqual([]);
});

it("every document of the client stays within the API's depth and cost limits", () => {
  const over = operations.map(([name, doc]) => [name, measure(doc)] as const)
    .filter(([, m]) => m.depth > MAX_DEPTH || m.cost > MAX_COST);
  expect(over).toEqual([]);
});
