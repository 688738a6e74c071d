import { memo, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ThinkingStep } from '../../utils/helpers/extract-values';
import { cn, Icon, qvBiDoc, qvCheck, qvMuLogoBrain } from '../../vestrel';
import './thinking-steps.css';

/** Without a status the label changes this often. */
export const PHRASE_EVERY_MS = 3000;
const PHRASES = ['thinking', 'model_thinking', 'analyzing', 'working', 'almost'] as const;

export interface ThinkingStepsProps {
  steps: readonly ThinkingStep[];
  loadingStatus?: string | null;
  /** Smaller, without descriptions, details, sources and durations (the AI bar). */
  compact?: boolean;
}

function Spinner({ compact }: { compact?: boolean }) {
  return <Icon icon={qvMuLogoBrain} size={compact ? 'small' : 'medium'} className="ai-brain-spinner" aria-hidden />;
}

/** The label while no step has come: the status, else a phrase that changes every 3 s with the time spent. */
function WaitingLabel({ status }: { status?: string | null }) {
  const { t } = useTranslation();
  const [changes, setChanges] = useState(0);
  useEffect(() => {
    if (status) return;
    const timer = setInterval(() => setChanges((n) => n + 1), PHRASE_EVERY_MS);
    return () => clearInterval(timer);
  }, [status]);
  if (status) return <>{status}</>;
  const phrase = t(`ai_stream.phrases.${PHRASES[changes % PHRASES.length]}`);
  return <>{changes === 0 ? phrase : `${phrase} (${(changes * PHRASE_EVERY_MS) / 1000}s)`}</>;
}

function Duration({ seconds }: { seconds?: number }) {
  const { t } = useTranslation();
  if (typeof seconds !== 'number' || !Number.isFinite(seconds)) return null;
  return (
    <span className="ml-auto shrink-0 text-xs text-tertiaryText" data-testid="thinking-step-duration">
      {seconds < 1 ? t('ai_stream.under_a_second') : t('ai_stream.seconds', { seconds: Math.round(seconds) })}
    </span>
  );
}

// A step that did not change keeps its object (the merge replaces only the steps that came again): its row is not drawn again.
const Step = memo(function Step({ step, completed, compact }: { step: ThinkingStep; completed: boolean; compact?: boolean }) {
  return (
    <li className="ai-thinking-step flex flex-col gap-0.5" data-testid="thinking-step" data-status={completed ? 'completed' : 'active'}>
      <div className="flex items-center gap-2">
        {completed ? (
          <Icon icon={qvCheck} size={compact ? 'xsmall' : 'small'} color="green" className="ai-step-check" aria-hidden />
        ) : (
          <Spinner compact={compact} />
        )}
        <span className={cn(completed ? 'text-secondaryText' : 'ai-thinking-active-label text-primaryText', 'font-medium')}>
          {step.label}
          {!completed && !compact && (
            <span className="ai-thinking-dots" aria-hidden>
              <span>.</span>
              <span>.</span>
              <span>.</span>
            </span>
          )}
        </span>
        {completed && !compact && <Duration seconds={step.duration} />}
      </div>
      {!compact && step.description && <p className="pl-6 text-xs text-secondaryText">{step.description}</p>}
      {!compact && !completed && step.detail && <p className="ai-thinking-detail pl-6 text-xs italic text-tertiaryText">{step.detail}</p>}
      {!compact && !!step.sources?.length && (
        <ul className="flex flex-wrap gap-1 pl-6">
          {step.sources.map((source) => (
            <li key={source} className="flex items-center gap-1 rounded-sm bg-secondary px-1.5 py-0.5 text-xs text-secondaryText" data-testid="thinking-source">
              <Icon icon={qvBiDoc} size="xsmall" aria-hidden />
              {source}
            </li>
          ))}
        </ul>
      )}
    </li>
  );
});

/** The assistant's progress while it prepares an answer: its steps, or a spinning logo with a status. */
export function ThinkingSteps({ steps, loadingStatus, compact }: ThinkingStepsProps) {
  const size = compact ? 'text-xs' : 'text-sm';
  if (!steps.length) {
    return (
      <div className={cn('ai-thinking-step flex items-center gap-2 text-secondaryText', size)} data-testid="thinking-steps" role="status">
        <Spinner compact={compact} />
        <span data-testid="thinking-label">
          <WaitingLabel status={loadingStatus} />
        </span>
      </div>
    );
  }
  const last = steps.length - 1;
  return (
    <ol className={cn('flex flex-col gap-2', size)} data-testid="thinking-steps" role="status">
      {steps.map((step, i) => (
        <Step key={step.label} step={step} completed={i < last || step.status === 'completed'} compact={compact} />
      ))}
    </ol>
  );
}

export default ThinkingSteps;
