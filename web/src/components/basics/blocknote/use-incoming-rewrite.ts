import { useEffect } from 'react';
import * as Y from 'yjs';
import { clearExpectedAiRewrite, peekExpectedAiRewrite } from '../../../hooks/ai/ai-rewrite-expectations';
import { useAiEditStore } from '../../stores/ai-edit-state';
import { blockText, buildDiffBlocks, type DiffBlock } from '../version-history/version-diff';

/** A rewrite arrives as a burst of changes; it is read once they have stopped this long. */
export const SETTLE_MS = 800;

/** The words of a body, children included; ids and styles do not count. */
function bodyText(blocks: DiffBlock[]): string {
  return blocks.map((b) => `${blockText(b)}\n${bodyText(b.children ?? [])}`).join('\n');
}

function parseBody(text: string): DiffBlock[] | null {
  try {
    const parsed = JSON.parse(text);
    return Array.isArray(parsed) ? (parsed as DiffBlock[]) : null;
  } catch {
    return null;
  }
}

export interface RewriteWatchDeps {
  room: string;
  doc: Y.Doc;
  /** The collaboration connection: changes with this origin come from other clients (or the assistant). */
  provider: object;
  /** The shared type the body lives in: discarding undoes the assistant's changes there. */
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  scope: Y.AbstractType<any>;
  blocks: () => DiffBlock[];
  now?: () => number;
}

/**
 * Watches a body the assistant was asked about and, once its remote changes settle, stages the rewrite for review.
 * Discarding undoes only the changes that arrived in that burst, so what collaborators type meanwhile stays.
 */
export function watchIncomingRewrite({ room, doc, provider, scope, blocks, now = Date.now }: RewriteWatchDeps) {
  let timer: ReturnType<typeof setTimeout> | null = null;
  // Records the remote changes of the current burst, one undo step for the whole burst.
  let burst: Y.UndoManager | null = null;

  const endBurst = () => {
    burst?.destroy();
    burst = null;
  };

  const settle = () => {
    timer = null;
    const recorded = burst;
    burst = null;
    const expectation = peekExpectedAiRewrite(room, now());
    const store = useAiEditStore.getState();
    const before = expectation ? parseBody(expectation.before) : null;
    const current = blocks();
    if (!expectation || store.pendingEdit || !before || bodyText(before) === bodyText(current)) {
      recorded?.destroy();
      return;
    }
    clearExpectedAiRewrite(room);
    // From here on nothing more is recorded: later edits by anyone are not the assistant's.
    recorded?.stopCapturing();
    const tracked = recorded;
    store.stageEdit({
      id: `${room}-${now()}`,
      editorId: room,
      source: 'incoming',
      diffBlocks: buildDiffBlocks(before, current),
      restoreBlocks: before,
      keep: () => tracked?.destroy(),
      takeBack: () => {
        if (tracked) {
          // Undone as this client's own edit, it reaches every collaborator.
          while (tracked.canUndo()) tracked.undo();
          tracked.destroy();
        }
      },
    });
    // The tracker must not record anything else while the edit waits.
    tracked?.trackedOrigins.clear();
  };

  const onUpdate = (_update: Uint8Array, origin: unknown) => {
    if (origin !== provider) return;
    if (!burst) return;
    if (timer) clearTimeout(timer);
    timer = setTimeout(settle, SETTLE_MS);
  };

  // The manager must be listening before the update lands: start it on the transaction, before observers run.
  const onBeforeTransaction = (tr: Y.Transaction) => {
    if (tr.origin === provider && !burst && peekExpectedAiRewrite(room, now())) {
      burst = new Y.UndoManager(scope, { trackedOrigins: new Set([provider]), captureTimeout: Number.MAX_SAFE_INTEGER });
    }
  };

  doc.on('beforeTransaction', onBeforeTransaction);
  doc.on('update', onUpdate);
  return () => {
    doc.off('beforeTransaction', onBeforeTransaction);
    doc.off('update', onUpdate);
    if (timer) clearTimeout(timer);
    endBurst();
    useAiEditStore.getState().clearEditFor(room);
  };
}

/** Mounted by the editor: not for drafts (`temp`) or an editor without a connection. */
export function useIncomingRewrite({
  id,
  editor,
  doc,
  provider,
}: {
  id?: string;
  editor?: { document: unknown } | null;
  doc?: Y.Doc | null;
  provider?: object | null;
}) {
  useEffect(() => {
    if (!id || id === 'temp' || !editor || !doc || !provider) return;
    return watchIncomingRewrite({
      room: id,
      doc,
      provider,
      scope: doc.getXmlFragment('document-store'),
      blocks: () => editor.document as DiffBlock[],
    });
  }, [id, editor, doc, provider]);
}
