import { gql } from '@apollo/client';
import { print, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { documentOf } from '../src/utils/data-layer/documents';
import { compileDocuments } from './graphql-documents';

const fragment = gql`
  fragment userData on User {
    id
    email
  }
`;
const outer = gql`
  fragment teamData on Team {
    id
    users {
      ...userData
    }
  }
  ${fragment}
`;

/** Runs a compiled module body whose last statement is `return <expression>`, with the given names in scope. */
function run(compiled: string, scope: Record<string, unknown>): DocumentNode {
  const body = compiled.replace(/^import \{ documentOf as __documentOf \} from "[^"]*"; /, '');
  const names = Object.keys(scope);
  return new Function('__documentOf', ...names, body)(documentOf, ...names.map((n) => scope[n])) as DocumentNode;
}

describe('documents parsed at build time', () => {
  const cases: { name: string; source: string; scope: Record<string, unknown>; expected: () => DocumentNode }[] = [
    {
      name: 'a plain query',
      source: 'return gql`\n  query GetMe {\n    me { id name }\n  }\n`;',
      scope: {},
      expected: () => gql`
  query GetMe {
    me { id name }
  }
`,
    },
    {
      name: 'fragments interpolated after the operation, each once',
      source: 'return gql`query GetTeam { team { ...teamData owner { ...userData } } } ${outer} ${fragment}`;',
      scope: { outer, fragment },
      expected: () => gql`query GetTeam { team { ...teamData owner { ...userData } } } ${outer} ${fragment}`,
    },
    {
      name: "the module's string constant spliced into a selection",
      source: 'const fields = `\n  id\n  value\n`;\nreturn gql`query States { states { ${fields} icon } }`;',
      scope: {},
      expected: () => gql`query States { states { 
  id
  value
 icon } }`,
    },
    {
      name: 'a fragment interpolated before the operation keeps its place',
      source: 'return gql`${fragment} query Me { me { ...userData } }`;',
      scope: { fragment },
      expected: () => gql`${fragment} query Me { me { ...userData } }`,
    },
  ];

  it.each(cases)('$name gives the document graphql-tag gives', ({ source, scope, expected }) => {
    const compiled = compileDocuments(source);
    expect(compiled).not.toBeNull();
    expect(compiled).not.toContain('gql`');
    expect(print(run(compiled!, scope))).toBe(print(expected()));
  });

  it.each([
    ['an interpolation inside a definition that is not a known string', 'return gql`query A { a { ${fields} } }`;'],
    ['a document that does not parse', 'return gql`query A { a { `;'],
    ['an escape the tag would cook', 'return gql`query A { a(x: "\\u0041") }`;'],
    ['an expression other than a name', 'return gql`${make()} query A { a }`;'],
  ])('leaves %s to graphql-tag', (_name, source) => {
    expect(compileDocuments(source)).toBeNull();
  });

  it('keeps every line in its place and a type assertion after the call', () => {
    const source = 'const A = gql`\n  query A {\n    a\n  }\n` as TypedDocumentNode<X>;\nconst after = 1;';
    const compiled = compileDocuments(source)!;
    expect(compiled.split('\n')).toHaveLength(source.split('\n').length);
    expect(compiled).toMatch(/\n\) as TypedDocumentNode<X>;\nconst after = 1;$/);
  });

  it('refuses to include something that is not a document', () => {
    expect(() => documentOf([], 'id name' as unknown as DocumentNode)).toThrow(/only include other documents/);
  });
});
