import { useTranslation } from 'react-i18next';
import type { BootstrapEvent } from '../../../../utils/helpers/extract-values';
import { ASSISTANT_LOGO } from '../../../../hooks/chats/chat-items';

/** The share done as a whole percentage, when the event counts its work; else none (the bar pulses full). */
export function bootstrapPercent(event: Pick<BootstrapEvent, 'done' | 'total'>): number | null {
  const { done, total } = event;
  if (typeof total !== 'number' || !(total > 0) || typeof done !== 'number' || Number.isNaN(done)) return null;
  return Math.min(100, Math.max(0, Math.round((done / total) * 100)));
}

/** The card shown while the assistant builds its index of the workspace. */
export default function BrainBootstrapAnimation({ event, compact }: { event: BootstrapEvent; compact?: boolean }) {
  const { t } = useTranslation();
  const percent = bootstrapPercent(event);
  return (
    <div className="flex max-w-[420px] flex-col gap-2 rounded-lg border border-primary p-3" data-testid="brain-bootstrap">
      <div className="flex items-center gap-2">
        <img src={ASSISTANT_LOGO} alt="" className="h-6 w-6 animate-spin [animation-duration:2s]" />
        <span className="font-semibold">{t('brain_bootstrap.title')}</span>
      </div>
      {event.message && <span className="text-sm text-secondaryText">{event.message}</span>}
      <div className="h-1.5 overflow-hidden rounded-full bg-secondary">
        <div
          role="progressbar"
          aria-valuenow={percent ?? undefined}
          className={`h-full rounded-full bg-accent ${percent === null ? 'animate-pulse' : ''}`}
          style={{ width: `${percent ?? 100}%` }}
        />
      </div>
      <span className={compact ? 'text-[11px] text-secondaryText' : 'text-xs text-secondaryText'}>{t('brain_bootstrap.footer')}</span>
    </div>
  );
}
