import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Check, ChevronRight } from 'lucide-react';
import type { ThinkingResult } from '../../../stores/chat-state';

/** How long the last answer took to think: collapsed to one line, opened to its steps. */
export default function ThinkingSummary({ result }: { result: Pick<ThinkingResult, 'seconds' | 'steps'> }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const label = result.seconds < 2 ? t('chat_row.thought_moment') : t('chat_row.thought_seconds', { seconds: Math.round(result.seconds) });
  return (
    <div className="mb-2 text-sm text-secondaryText" data-testid="thinking-summary">
      <button type="button" aria-expanded={open} onClick={() => setOpen((o) => !o)} className="flex items-center gap-1 hover:text-primaryText">
        <ChevronRight className={`h-3.5 w-3.5 transition-transform ${open ? 'rotate-90' : ''}`} aria-hidden />
        {label}
      </button>
      {open && (
        <ul className="mt-1 flex flex-col gap-1 pl-5">
          {result.steps.map((step) => (
            <li key={step.label} className="flex items-center gap-2">
              <Check className="h-3.5 w-3.5 text-[#05d677]" aria-hidden />
              <span>{step.label}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
