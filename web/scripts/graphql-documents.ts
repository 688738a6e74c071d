// Parses the source's `gql` documents at build time, so the page ships their syntax trees instead of the
// GraphQL parser and spends no start-up time parsing. A document interpolating other documents (fragments)
// becomes a call of `documentOf`, which joins their definitions at run time as graphql-tag would. Anything
// this cannot prove equivalent (an interpolation inside a definition, an unknown expression, a syntax error)
// is left to graphql-tag as written.
import { parse, type DefinitionNode, type DocumentNode } from 'graphql';
import type { Plugin } from 'vite';

export const HELPER_MODULE = '/src/utils/data-layer/documents.ts';
const HELPER_NAME = '__documentOf';

interface Template {
  start: number; // index of `gql`
  end: number; // index after the closing backtick
  quasis: string[];
  expressions: string[];
}

/** Finds tagged templates `gql\`…\`` and splits them into their text and `${…}` expressions. */
export function findTemplates(source: string): Template[] {
  const found: Template[] = [];
  const tag = /(^|[^\w$.])gql`/g;
  let match: RegExpExecArray | null;
  while ((match = tag.exec(source))) {
    const start = match.index + match[1].length;
    let i = start + 4;
    const quasis: string[] = [];
    const expressions: string[] = [];
    let text = '';
    let closed = false;
    while (i < source.length) {
      const c = source[i];
      if (c === '\\') {
        text += source.slice(i, i + 2);
        i += 2;
      } else if (c === '`') {
        closed = true;
        i += 1;
        break;
      } else if (c === '$' && source[i + 1] === '{') {
        let depth = 1;
        let j = i + 2;
        while (j < source.length && depth > 0) {
          if (source[j] === '{') depth += 1;
          else if (source[j] === '}') depth -= 1;
          j += 1;
        }
        quasis.push(text);
        text = '';
        expressions.push(source.slice(i + 2, j - 1).trim());
        i = j;
      } else {
        text += c;
        i += 1;
      }
    }
    if (!closed) break;
    quasis.push(text);
    found.push({ start, end: i, quasis, expressions });
    tag.lastIndex = i;
  }
  return found;
}

/** The module's own plain string constants (`const name = \`…\`;` without interpolations), spliced into documents. */
export function stringConstants(source: string): Map<string, string> {
  const constants = new Map<string, string>();
  for (const m of source.matchAll(/(?:^|\n)\s*(?:export\s+)?const\s+([A-Za-z_$][\w$]*)\s*=\s*`([^`$\\]*)`\s*;/g)) {
    constants.set(m[1], m[2]);
  }
  return constants;
}

type Part = { definitions: DefinitionNode[] } | { expression: string };

function withoutLocations<T>(node: T): T {
  return JSON.parse(JSON.stringify(node, (key, value) => (key === 'loc' ? undefined : value))) as T;
}

/** The parts of one template: runs of parsed definitions and the expressions (documents) between them, or null. */
export function compileTemplate(template: Template, constants: Map<string, string>): Part[] | null {
  // Escapes would need cooking as the tag sees them; documents never need them, so leave those to graphql-tag.
  if (template.quasis.some((q) => q.includes('\\'))) return null;
  let text = template.quasis[0];
  const slots: { at: number; expression: string }[] = [];
  for (let k = 0; k < template.expressions.length; k += 1) {
    const expression = template.expressions[k];
    const constant = /^[A-Za-z_$][\w$]*$/.test(expression) ? constants.get(expression) : undefined;
    if (constant !== undefined) text += constant;
    else if (/^[A-Za-z_$][\w$.]*$/.test(expression)) slots.push({ at: text.length, expression });
    else return null;
    text += template.quasis[k + 1];
  }
  let document: DocumentNode;
  try {
    document = parse(text);
  } catch {
    return null;
  }
  // An interpolated document must stand between definitions, never inside one.
  for (const slot of slots) {
    if (document.definitions.some((d) => d.loc && d.loc.start < slot.at && slot.at < d.loc.end)) return null;
  }
  const parts: Part[] = [];
  let run: DefinitionNode[] = [];
  let next = 0;
  for (const definition of document.definitions) {
    while (next < slots.length && slots[next].at <= (definition.loc?.start ?? 0)) {
      if (run.length) parts.push({ definitions: run });
      run = [];
      parts.push({ expression: slots[next].expression });
      next += 1;
    }
    run.push(withoutLocations(definition));
  }
  if (run.length) parts.push({ definitions: run });
  for (; next < slots.length; next += 1) parts.push({ expression: slots[next].expression });
  return parts;
}

/** The module's source with every provable document compiled, or null when nothing changed. */
export function compileDocuments(source: string, helperModule = HELPER_MODULE): string | null {
  const templates = findTemplates(source);
  if (templates.length === 0) return null;
  const constants = stringConstants(source);
  let out = '';
  let last = 0;
  let changed = false;
  for (const template of templates) {
    const parts = compileTemplate(template, constants);
    if (!parts) continue;
    const args = parts.map((part) => ('expression' in part ? part.expression : JSON.stringify(part.definitions)));
    // The same line count, so positions in errors and stack traces still point at the right lines.
    const lines = '\n'.repeat((source.slice(template.start, template.end).match(/\n/g) ?? []).length);
    out += `${source.slice(last, template.start)}${HELPER_NAME}(${args.join(', ')}${lines})`;
    last = template.end;
    changed = true;
  }
  if (!changed) return null;
  return `import { documentOf as ${HELPER_NAME} } from ${JSON.stringify(helperModule)}; ${out}${source.slice(last)}`;
}

export function graphqlDocuments(): Plugin {
  return {
    name: 'tessarune-graphql-documents',
    enforce: 'pre',
    transform(code, id) {
      if (!/[\\/]src[\\/].*\.tsx?$/.test(id) || id.includes('node_modules') || !code.includes('gql`')) return null;
      const compiled = compileDocuments(code);
      return compiled === null ? null : { code: compiled, map: null };
    },
  };
}
