import type { DefinitionNode, DocumentNode } from 'graphql';

/**
 * Joins a document's definitions, parsed at build time, with the documents it interpolates (its fragments), as
 * graphql-tag joins them: in order, each fragment once.
 */
export function documentOf(...parts: (readonly DefinitionNode[] | DocumentNode)[]): DocumentNode {
  const definitions: DefinitionNode[] = [];
  const fragments = new Set<string>();
  for (const part of parts) {
    if (!Array.isArray(part) && (part as DocumentNode | null)?.kind !== 'Document') {
      throw new TypeError('A GraphQL document can only include other documents');
    }
    for (const definition of Array.isArray(part) ? part : (part as DocumentNode).definitions) {
      if (definition.kind === 'FragmentDefinition') {
        if (fragments.has(definition.name.value)) continue;
        fragments.add(definition.name.value);
      }
      definitions.push(definition);
    }
  }
  return { kind: 'Document', definitions } as DocumentNode;
}
