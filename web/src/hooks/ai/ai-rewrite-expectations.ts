import { getLiveEditor } from '../../components/basics/blocknote/editor-registry';

/** Long enough for the assistant to read, write and announce a rewrite; a much later update is no longer its answer. */
export const AI_REWRITE_EXPECTATION_MS = 120_000;

export interface AiRewriteExpectation {
  /** When the question was sent, ms since the epoch. */
  at: number;
  /** The editor's document as JSON text at that time. */
  before: string;
}

// For the page's lifetime: document or task id -> the rewrite the assistant was asked for.
const expected = new Map<string, AiRewriteExpectation>();

/**
 * Notes that an answer may rewrite the body with this id, with the body as it is now. Only an open editor has
 * a body to compare against; without one nothing is noted. A new question replaces the earlier note.
 */
export function expectAiRewrite(id: string, now = Date.now()): void {
  const editor = getLiveEditor<{ document?: unknown }>(id);
  if (!editor) return;
  expected.set(id, { at: now, before: JSON.stringify(editor.document ?? []) });
}

/** The note while it is younger than 2 minutes; an older one is forgotten. */
export function peekExpectedAiRewrite(id: string, now = Date.now()): AiRewriteExpectation | undefined {
  const found = expected.get(id);
  if (!found) return undefined;
  if (now - found.at >= AI_REWRITE_EXPECTATION_MS) {
    expected.delete(id);
    return undefined;
  }
  return found;
}

export function clearExpectedAiRewrite(id: string): void {
  expected.delete(id);
}
