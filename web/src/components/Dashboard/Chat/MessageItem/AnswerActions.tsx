import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Check, Copy, RotateCcw, ThumbsDown, ThumbsUp } from 'lucide-react';
import type { AiContext } from '../../../../js/graphql/ai';
import { Icon } from '../../../../vestrel';
import { actionText, AI_ACTIONS, type Row } from './message-actions';
import { AI_ICONS, ANSWER_AI_ACTIONS, copyText, type AskAi } from './MessageMenu';

/** How long Copy shows that it worked. */
export const COPIED_MS = 2000;

export interface RetryRequest extends AiContext {
  question: string;
}

const BUTTON = 'flex h-7 items-center gap-1 rounded-sm px-1.5 text-xs text-secondaryText hover:bg-secondary';

/**
 * Under a question or an answer of an AI conversation: hand it to the assistant again as a task, a doc or a meeting,
 * copy it, mark an answer good or bad (kept in the row only), and ask an answer's question again in the same scope.
 */
export function AnswerActions({ message, isAnswer, compact, askAi, retry }: { message: Row; isAnswer: boolean; compact: boolean; askAi?: AskAi; retry?: RetryRequest }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const [mark, setMark] = useState<'good' | 'bad' | null>(null);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    if (await copyText(actionText(message))) setCopied(true);
  };
  const toggleMark = (value: 'good' | 'bad') => setMark((m) => (m === value ? null : value));

  return (
    <div className="mt-1 flex flex-wrap items-center gap-0.5" data-testid="answer-actions">
      {askAi &&
        ANSWER_AI_ACTIONS.map((key) => {
          const label = t(`ai_actions.${key}`);
          return (
            <button key={key} type="button" aria-label={label} title={label} className={BUTTON} onClick={() => void askAi({ message: AI_ACTIONS[key](actionText(message)) })}>
              <Icon icon={AI_ICONS[key]} size="small" />
              {!compact && <span>{label}</span>}
            </button>
          );
        })}
      {askAi && <span className="mx-0.5 h-4 w-px bg-secondary" />}
      <button type="button" data-testid="answer-copy" aria-label={t('general.copy')} className={BUTTON} onClick={() => void copy()}>
        {copied ? <Check className="h-3.5 w-3.5" /> : <Copy className="h-3.5 w-3.5" />}
        <span>{copied ? t('general.copied') : t('general.copy')}</span>
      </button>
      {isAnswer && (
        <>
          <button type="button" aria-label={t('message_actions.good_response')} title={t('message_actions.good_response')} aria-pressed={mark === 'good'} className={`${BUTTON} ${mark === 'good' ? 'text-accent' : ''}`} onClick={() => toggleMark('good')}>
            <ThumbsUp className="h-3.5 w-3.5" />
          </button>
          <button type="button" aria-label={t('message_actions.bad_response')} title={t('message_actions.bad_response')} aria-pressed={mark === 'bad'} className={`${BUTTON} ${mark === 'bad' ? 'text-accent' : ''}`} onClick={() => toggleMark('bad')}>
            <ThumbsDown className="h-3.5 w-3.5" />
          </button>
          {retry && askAi && (
            <button
              type="button"
              aria-label={t('message_actions.retry')}
              title={t('message_actions.retry')}
              className={BUTTON}
              onClick={() => {
                const { question, ...scope } = retry;
                void askAi({ message: question, ...scope });
              }}
            >
              <RotateCcw className="h-3.5 w-3.5" />
            </button>
          )}
        </>
      )}
    </div>
  );
}
