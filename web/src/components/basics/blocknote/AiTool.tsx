import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AI_PROSE_COMPACT } from '../../../utils/constants/ai-prose';
import { Icon, cn, qvChrevronLeft, qvMuLogoBrain, qvSend } from '../../../vestrel';
import { MarkdownEnhanced } from '../MarkdownEnhanced/MarkdownEnhanced';
import type { ActionType } from './ai-constants';
import { AiToolMenu } from './AiToolMenu';

export interface AiToolProps {
  selectedText: string;
  handleAction: (action: ActionType, option?: string) => void;
  loading: boolean;
  toolbar: 'basic' | 'ai';
  streamingMessage: string;
  isMobile?: boolean;
  onBack?: () => void;
  keyboardOpen?: boolean;
}

/** The formatting toolbar's AI form: a question about the selection, the streamed answer and what to do with it. */
export function AiTool({ selectedText, handleAction, loading, toolbar, streamingMessage, isMobile = false, onBack, keyboardOpen = false }: AiToolProps) {
  const { t } = useTranslation();
  const input = useRef<HTMLInputElement>(null);
  const [question, setQuestion] = useState('');

  useEffect(() => {
    if (toolbar === 'ai') input.current?.focus({ preventScroll: true });
  }, [toolbar]);

  if (toolbar !== 'ai') return null;
  const send = () => {
    const text = question.trim();
    if (!text) return;
    handleAction('custom', text);
    setQuestion('');
  };

  return (
    <div data-testid="ai-tool" className="relative flex w-[min(560px,90vw)] flex-col rounded-lg border border-primaryBorder bg-primary shadow-lg">
      <div className="flex items-center gap-2 px-2 py-1.5">
        {onBack && (
          <button type="button" aria-label={t('aitool.back')} className="rounded-md p-1 hover:bg-primary-hover" onClick={onBack}>
            <Icon icon={qvChrevronLeft} size="small" />
          </button>
        )}
        <Icon icon={qvMuLogoBrain} size="small" className={cn(loading && 'ai-brain-spinner')} />
        <input
          ref={input}
          value={question}
          // Read-only rather than disabled: a disabled field drops the focus, and the toolbar with it.
          readOnly={loading}
          aria-label={t('aitool.ask')}
          placeholder={loading ? t('aitool.waiting') : `${t('aitool.ask')} Tessarune AI`}
          className="min-w-0 flex-1 bg-transparent text-sm outline-none"
          onChange={(e) => setQuestion(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              send();
            }
          }}
        />
        <button
          type="button"
          aria-label={t('aitool.send')}
          disabled={!question.trim()}
          className="rounded-md p-1 text-blue hover:bg-primary-hover disabled:opacity-40"
          onClick={send}
        >
          <Icon icon={qvSend} size="small" />
        </button>
      </div>
      {streamingMessage && (
        <div data-testid="ai-tool-answer" className="overflow-y-auto border-t border-primaryBorder px-3 py-2" style={{ maxHeight: isMobile && keyboardOpen ? 200 : 400 }}>
          <MarkdownEnhanced markdown={streamingMessage} className={AI_PROSE_COMPACT} compact />
        </div>
      )}
      <AiToolMenu selectedText={selectedText} hasMessage={!!streamingMessage} handleAction={handleAction} isMobile={isMobile} />
    </div>
  );
}

export default AiTool;
