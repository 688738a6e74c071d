import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_AI_MESSAGES } from '../../../../js/graphql/lists';
import type { MessageAI } from '../../../../js/types';
import { useAiConversationsCreate } from '../../../../hooks/ai/use-ai-conversations-create';
import { useAiEditReview } from '../../../../hooks/ai/use-ai-edit-review';
import { useAiStream } from '../../../../hooks/ai/use-ai-stream';
import { AI_PROSE_CLASSES } from '../../../../utils/constants/ai-prose';
import { AI_PREVIEW_ID } from '../../../../utils/cache-update';
import { Icon, cn, qvCheck, qvClose, qvCopy, qvMaximize, useClipboard } from '../../../../vestrel';
import { buildAiEditPreview, type PreviewEditor } from '../../../basics/blocknote/ai-edit-preview';
import { getLiveEditor } from '../../../basics/blocknote/editor-registry';
import { MarkdownEnhanced } from '../../../basics/MarkdownEnhanced/MarkdownEnhanced';
import { ThinkingSteps } from '../../../basics/ThinkingSteps';
import { useAiBarStore, type AiBarBubbleItem } from '../../../stores/ai-bar-state';
import { useAiEditStore } from '../../../stores/ai-edit-state';
import { useChatStore } from '../../../stores/chat-state';

// Bubbles whose conversation this page created (they ask their question once), and those that have asked.
// Kept outside the component: a bubble may remount (back from the panel) without asking again.
const created = new Set<string>();
const asked = new Set<string>();

/** Stages a rewrite's answer as a reviewable change of its editor; nothing when the editor is gone. */
function stageSuggestion(bubble: AiBarBubbleItem, answer: string) {
  const apply = bubble.apply;
  const editor = apply && getLiveEditor<PreviewEditor>(apply.editorId);
  if (!apply || !editor) return;
  const preview = buildAiEditPreview({ editor, apply: { targets: apply.blockIds, mode: apply.mode }, answer });
  if (!preview) return;
  useAiEditStore.getState().stageEdit({
    id: `${bubble.id}-${Date.now()}`,
    editorId: apply.editorId,
    source: 'suggestion',
    bubbleId: bubble.id,
    diffBlocks: preview.diffBlocks,
    apply,
    blocks: preview.blocks,
  });
}

function Answer({ bubble, conversationId, onDismiss, onOpenInPanel }: { bubble: AiBarBubbleItem; conversationId: string; onDismiss: () => void; onOpenInPanel?: () => void }) {
  const { t } = useTranslation();
  const restored = !created.has(bubble.id);
  const { data } = useQuery(GET_AI_MESSAGES, { variables: { aiconversation: conversationId }, fetchPolicy: restored ? 'cache-first' : 'cache-only' });
  const messages = ((data as { getAiMessages?: MessageAI[] | null } | undefined)?.getAiMessages ?? []) as MessageAI[];
  const { requestAI } = useAiStream(conversationId);
  const loadingStatus = useChatStore((s) => s.loadingStatus);
  const thinkingSteps = useChatStore((s) => s.thinkingSteps);
  const { pendingEdit, acceptEdit, discardEdit } = useAiEditReview();
  const { copyToClipboard } = useClipboard();
  // What arrived of an answer that then broke off: the preview goes, the text stays in the bubble.
  const arrived = useRef('');
  const [ended, setEnded] = useState(false);

  // Newest first: the answer shown is the conversation's newest.
  const answer = messages.find((m) => m.type === 'ai');
  const streaming = answer?.id === AI_PREVIEW_ID;
  const done = !!answer?.body && !streaming;
  if (streaming && answer?.body) arrived.current = answer.body;
  const failed = ended && !done;

  useEffect(() => {
    if (restored || asked.has(bubble.id)) return;
    asked.add(bubble.id);
    const { spaceId, category, itemId, action } = bubble;
    void requestAI({ message: bubble.question, spaceId, category, itemId, action }).finally(() => setEnded(true));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [bubble.id, restored]);

  const staged = useRef(false);
  useEffect(() => {
    if (!done || staged.current || !bubble.apply || !answer?.body) return;
    staged.current = true;
    stageSuggestion(bubble, answer.body);
  }, [done, bubble, answer?.body]);

  const reviewing = pendingEdit?.bubbleId === bubble.id;
  const text = failed ? arrived.current : answer?.body || '';
  const button = 'flex size-7 items-center justify-center rounded-md text-secondaryText hover:bg-primary-hover';

  return (
    <div data-testid="ai-bar-bubble" data-state={failed ? 'failed' : done ? 'done' : 'streaming'} className="flex flex-col gap-2">
      <div className="flex justify-end">
        <span data-testid="ai-bar-question" className="max-w-[85%] truncate rounded-full bg-secondary px-3 py-1 text-sm">
          {bubble.label || bubble.question}
        </span>
      </div>
      <div className="flex items-start gap-2">
        <div className={cn('min-w-0 flex-1', streaming && 'ai-answer-streaming')}>
          {text ? (
            <MarkdownEnhanced markdown={text} className={AI_PROSE_CLASSES} />
          ) : (
            !done && <ThinkingSteps steps={thinkingSteps} loadingStatus={loadingStatus} compact />
          )}
          {failed && (
            <p data-testid="ai-bar-failed" role="alert" className="mt-2 text-sm text-red">
              {t('ai_bar.bubble.failed')}
            </p>
          )}
        </div>
        <div className="flex shrink-0 flex-col gap-1">
          {done && onOpenInPanel && (
            <button type="button" className={button} aria-label={t('ai_bar.bubble.open_in_panel')} title={t('ai_bar.bubble.open_in_panel')} onClick={onOpenInPanel}>
              <Icon icon={qvMaximize} size="small" />
            </button>
          )}
          {reviewing && (
            <>
              <button type="button" className={cn(button, 'text-green')} aria-label={t('ai_bar.bubble.accept')} title={t('ai_bar.bubble.accept')} onClick={acceptEdit}>
                <Icon icon={qvCheck} size="small" />
              </button>
              <button type="button" className={button} aria-label={t('ai_bar.bubble.discard')} title={t('ai_bar.bubble.discard')} onClick={discardEdit}>
                <Icon icon={qvClose} size="small" />
              </button>
            </>
          )}
          {(done || failed) && (
            <button type="button" className={button} aria-label={t('ai_bar.bubble.copy')} title={t('ai_bar.bubble.copy')} onClick={() => void copyToClipboard(text, t('ai_bar.bubble.answer'))}>
              <Icon icon={qvCopy} size="small" />
            </button>
          )}
          {!reviewing && (
            <button type="button" className={button} aria-label={t('ai_bar.bubble.close')} title={t('ai_bar.bubble.close')} onClick={onDismiss}>
              <Icon icon={qvClose} size="small" />
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

/** One question and its streamed answer; a new bubble opens its own conversation in place and asks once. */
export function AiBarBubble({ bubble, onDismiss, onOpenInPanel }: { bubble: AiBarBubbleItem; onDismiss: () => void; onOpenInPanel?: () => void }) {
  const { setAiConversation } = useAiConversationsCreate();
  const { conversationId } = bubble;

  useEffect(() => {
    if (conversationId || created.has(bubble.id)) return;
    created.add(bubble.id);
    void setAiConversation({ onCreated: (id) => useAiBarStore.getState().setBubbleConversation(bubble.id, id) }).catch((error: unknown) =>
      console.error('Request error:', error),
    );
  }, [bubble.id, conversationId, setAiConversation]);

  if (!conversationId) {
    return (
      <div data-testid="ai-bar-bubble" data-state="starting" className="flex flex-col gap-2">
        <div className="flex justify-end">
          <span data-testid="ai-bar-question" className="max-w-[85%] truncate rounded-full bg-secondary px-3 py-1 text-sm">
            {bubble.label || bubble.question}
          </span>
        </div>
        <ThinkingSteps steps={[]} loadingStatus={null} compact />
      </div>
    );
  }
  return <Answer bubble={bubble} conversationId={conversationId} onDismiss={onDismiss} onOpenInPanel={onOpenInPanel} />;
}
