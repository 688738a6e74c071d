import { useCallback } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import { getLiveEditor } from '../../components/basics/blocknote/editor-registry';
import { markAiEditFor, writeVersion } from '../../components/basics/blocknote/use-version-snapshots';
import type { DiffBlock } from '../../components/basics/version-history/version-diff';
import { useAiBarStore } from '../../components/stores/ai-bar-state';
import { useAiEditStore } from '../../components/stores/ai-edit-state';

/** What a verdict needs of the live editor. */
export interface ReviewEditor {
  document: DiffBlock[];
  insertBlocks: (blocks: never[], reference: string, placement: 'before' | 'after') => unknown;
  replaceBlocks: (remove: string[], insert: never[]) => unknown;
}

/** The version write of an accepted incoming rewrite; errors are silent. */
export type WriteAiVersion = (documentId: string, content: string) => Promise<void>;

/** Ends the review: the page's selection pointed at a passage that no longer exists, and the bubble is done. */
function finish(bubbleId?: string) {
  window.getSelection()?.removeAllRanges();
  if (bubbleId) useAiBarStore.getState().dismissBubble(bubbleId);
  useAiEditStore.getState().clearEdit();
}

/**
 * Keeps the pending edit. A suggestion is replayed through its editor (so nesting and the shared history stay
 * whole) and the editor's next version is marked as the assistant's; an incoming rewrite is already in the body
 * and is recorded as an AI version.
 */
export async function acceptPendingEdit(writeAiVersion: WriteAiVersion): Promise<void> {
  const edit = useAiEditStore.getState().pendingEdit;
  if (!edit) return;
  const editor = getLiveEditor<ReviewEditor>(edit.editorId);
  // Navigated away: the bubble still holds the text.
  if (!editor) {
    useAiEditStore.getState().clearEdit();
    return;
  }
  if (edit.source === 'suggestion' && edit.apply && edit.blocks?.length) {
    const blocks = edit.blocks as never[];
    const present = new Set(editor.document.map((b) => b.id));
    const targets = edit.apply.blockIds.filter((id) => present.has(id));
    const last = editor.document.at(-1)?.id;
    // A passage deleted meanwhile: the answer goes at the end, as the preview showed.
    if (!targets.length) {
      if (last) editor.insertBlocks(blocks, last, 'after');
    } else if (edit.apply.mode === 'insert') editor.insertBlocks(blocks, targets[0], 'after');
    else editor.replaceBlocks(targets, blocks);
    markAiEditFor(edit.editorId);
  } else if (edit.source === 'incoming') {
    edit.keep?.();
    finish(edit.bubbleId);
    await writeAiVersion(edit.editorId, JSON.stringify(editor.document)).catch(() => undefined);
    return;
  }
  finish(edit.bubbleId);
}

/**
 * Drops the pending edit. A suggestion never reached the body; an incoming rewrite is taken back as an ordinary
 * edit every collaborator receives, and only the assistant's own changes are undone.
 */
export function discardPendingEdit(): void {
  const edit = useAiEditStore.getState().pendingEdit;
  if (!edit) return;
  if (edit.source === 'incoming' && getLiveEditor(edit.editorId)) {
    try {
      edit.takeBack?.();
    } catch (error) {
      console.error('Discarding an AI rewrite failed', error);
    }
  }
  finish(edit.bubbleId);
}

export function aiVersionWriter(client: ApolloClient): WriteAiVersion {
  return (document, content) => writeVersion(client, { document, content, kind: 'ai' });
}

/** The verdict on the pending AI edit, from the document or from the answer bubble. */
export function useAiEditReview() {
  const client = useApolloClient();
  const pendingEdit = useAiEditStore((s) => s.pendingEdit);
  const acceptEdit = useCallback(() => void acceptPendingEdit(aiVersionWriter(client)), [client]);
  const discardEdit = useCallback(() => discardPendingEdit(), []);
  return { pendingEdit, acceptEdit, discardEdit };
}
