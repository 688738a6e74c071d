import { Kind, type DocumentNode, type FragmentDefinitionNode, type SelectionSetNode } from "graphql";
import { describe, expect, it } from "vitest";
import * as documents from ".";

/** The fields a selection asks for, fragments spread in, nested selections as `field.sub`. */
function selected(set: SelectionSetNode, fragments: Map<string, FragmentDefinitionNode>, prefix = ""): string[] {
  return set.selections.flatMap((s) => {
    if (s.kind === Kind.FRAGMENT_SPREAD) return selected(fragments.get(s.name.value)!.selectionSet, fragments, prefix);
    if (s.kind === Kind.INLINE_FRAGMENT) return selected(s.selectionSet, fragments, prefix);
    const name = prefix + s.name.value;
    return s.selectionSet ? [name, ...selected(s.selectionSet, fragments, `${name}.`)] : [name];
  });
}

function rootSelection(doc: DocumentNode): string[] {
  const fragments = new Map(
    doc.definitions.filter((d): d is FragmentDefinitionNode => d.kind === Kind.FRAGMENT_DEFINITION).map((d) => [d.name.value, d]),
  );
  const op = doc.definitions.find((d) => d.kind === Kind.OPERATION_DEFINITION)!;
  const root = op.selectionSet.selections[0];
  if (root.kind !== Kind.FIELD || !root.selectionSet) return [];
  return selected(root.selectionSet, fragments);
}

// A saved estimate, cover, logo or time entry must come back with every task the client reads,
// or it vanishes from the screen after a reload.
const KEPT = [
  "logo",
  "cover",
  "length.minutes",
  "length.hours",
  "length.days",
  "length.weeks",
  "trackingTimes.id",
  "trackingTimes.duration",
  "trackingTimes.startTime",
  "trackingTimes.description",
  "trackingTimes.createdAt",
  "trackingTimes.user.id",
];

describe("task documents", () => {
  it.each([
    ["GET_TASK", documents.GET_TASK],
    ["GET_TASKS", documents.GET_TASKS],
    ["SUB_TASK", documents.SUB_TASK],
    ["EDI_TASK", documents.EDI_TASK],
    ["SET_TASK", documents.SET_TASK],
  ])("%s selects the estimate, cover, logo and time entries", (_name, doc) => {
    expect(rootSelection(doc)).toEqual(expect.arrayContaining(KEPT));
  });
});
