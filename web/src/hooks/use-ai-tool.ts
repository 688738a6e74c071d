import { useCallback, useEffect, useRef, useState } from 'react';
import { useClipboard } from '../vestrel';
import type { ActionType } from '../components/basics/blocknote/ai-constants';
import { fetchBrain } from '../js/services/fetch-brain';
import { decodeAiText } from '../utils/helpers/extract-values';
import { EventNames } from '../utils/tracking/event-names';
import { track } from '../utils/tracking/tracker';
import { readBrainStream } from './ai/brain-stream';

type Block = { id: string; type: string; content?: unknown };
type InlineText = { type: string; text?: string; styles?: unknown };

/** What the editor's AI tool needs of the block editor. */
export interface AiToolEditor {
  document: unknown[];
  getSelectedText: () => string;
  getSelection: () => { blocks: Block[] } | undefined;
  getTextCursorPosition: () => { block: Block };
  tryParseMarkdownToBlocks: (markdown: string) => unknown[];
  insertBlocks: (blocks: never[], reference: Block | string, placement: 'before' | 'after') => unknown;
  replaceBlocks: (remove: (Block | string)[], insert: never[]) => unknown;
}

export type Toolbar = 'basic' | 'ai';

const isAbort = (error: unknown) => error instanceof DOMException && error.name === 'AbortError';

/**
 * The block editor's AI toolbar: asks about the selected text (or continues an answer), streams the answer in,
 * then inserts it below, replaces the selection with it, or drops it. One request at a time.
 */
export function useAiTool({
  editor,
  setToolbar,
  title,
  onAiApplied,
  itemId,
  spaceId,
  category,
}: {
  editor: AiToolEditor;
  setToolbar: (toolbar: Toolbar) => void;
  title?: string;
  onAiApplied?: () => void;
  itemId?: string;
  spaceId?: string;
  category?: string;
}) {
  const { copyToClipboard } = useClipboard();
  const [streamingMessage, setStreamingMessage] = useState('');
  const [loading, setLoading] = useState(false);
  const running = useRef<AbortController | null>(null);
  const answer = useRef('');
  answer.current = streamingMessage;

  useEffect(() => () => running.current?.abort(), []);

  const request = useCallback(
    async (action: string, message: string) => {
      running.current?.abort();
      const controller = new AbortController();
      running.current = controller;
      track(EventNames.AI_MESSAGE_SENT, { type: category || 'docs', action, message });
      setLoading(true);
      setStreamingMessage('');
      try {
        const response = await fetchBrain(
          { action, message, spaceId, category, itemId, context: { blocks: editor.document, title } },
          controller.signal,
        );
        if (!response.ok || !response.body) {
          console.error('[useAiTool] Invalid or malformed response');
          return;
        }
        await readBrainStream(
          response.body,
          (values) => {
            const text = values.contents.map(decodeAiText).join('');
            if (text) setStreamingMessage((current) => current + text);
          },
          controller.signal,
        );
      } catch (error) {
        if (!controller.signal.aborted && !isAbort(error)) console.error('[useAiTool]', error);
      } finally {
        if (running.current === controller) {
          running.current = null;
          setLoading(false);
        }
      }
    },
    [editor, title, itemId, spaceId, category],
  );

  const finish = useCallback(() => {
    onAiApplied?.();
    setStreamingMessage('');
    setToolbar('basic');
  }, [onAiApplied, setToolbar]);

  const handleAction = useCallback(
    (action: ActionType | string, option?: string) => {
      const selected = editor.getSelectedText();
      switch (action) {
        case 'insert': {
          const blocks = editor.tryParseMarkdownToBlocks(answer.current) as never[];
          if (blocks.length) editor.insertBlocks(blocks, editor.getTextCursorPosition().block, 'after');
          return finish();
        }
        case 'replace': {
          const blocks = editor.tryParseMarkdownToBlocks(answer.current) as never[];
          const targets = editor.getSelection()?.blocks ?? [editor.getTextCursorPosition().block];
          if (blocks.length) editor.replaceBlocks(targets, blocks);
          return finish();
        }
        case 'discard':
          running.current?.abort();
          running.current = null;
          setLoading(false);
          setStreamingMessage('');
          setToolbar('basic');
          return;
        case 'continue':
          return void request('continue', answer.current);
        case 'translate':
        case 'changetone':
          return void request(option ? `${action} to ${option}` : action, selected);
        case 'custom':
          return void request(option ?? '', selected);
        default:
          return void request(action, selected);
      }
    },
    [editor, finish, request, setToolbar],
  );

  const duplicate = useCallback(
    (block: Block) => {
      const content = Array.isArray(block.content)
        ? (block.content as InlineText[]).map((c) => ({ type: c.type, text: c.text, styles: c.styles }))
        : block.content;
      editor.insertBlocks([{ id: `${block.id}-copy`, type: block.type, content }] as never[], block, 'after');
    },
    [editor],
  );

  const copy = useCallback(
    (block: Block) => {
      const first = Array.isArray(block.content) ? (block.content as InlineText[])[0] : undefined;
      void copyToClipboard(first?.text ?? '', 'Text');
    },
    [copyToClipboard],
  );

  return { handleAction, loading, streamingMessage, setStreamingMessage, duplicate, copy };
}
