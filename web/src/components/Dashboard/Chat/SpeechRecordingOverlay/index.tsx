import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Check, Loader2, X } from 'lucide-react';
import { DropdownMenu } from '../../../../vestrel';
import { barHeights, DICTATION_LANGUAGES, formatTimer, languageLabel, type DictationLanguage } from './speech-overlay';

export interface SpeechRecordingOverlayProps {
  isRecording: boolean;
  isProcessing: boolean;
  isPendingAccept: boolean;
  transcript: string;
  segments: readonly string[];
  audioLevel: number;
  language: string;
  languages?: readonly DictationLanguage[];
  onStop: () => void;
  onCancel: () => void;
  onAccept: () => void;
  onDiscard: () => void;
  onLanguageChange: (code: string) => void;
  showSegments?: boolean;
}

/** Whole seconds since recording began, back to 0 when it stops. */
function useRecordingSeconds(isRecording: boolean) {
  const [seconds, setSeconds] = useState(0);
  useEffect(() => {
    if (!isRecording) {
      setSeconds(0);
      return;
    }
    const timer = setInterval(() => setSeconds((s) => s + 1), 1000);
    return () => clearInterval(timer);
  }, [isRecording]);
  return seconds;
}

/** The view over the editor while dictation runs: level, timer, language, stop and cancel, then the review. */
export default function SpeechRecordingOverlay({
  isRecording,
  isProcessing,
  isPendingAccept,
  transcript,
  segments,
  audioLevel,
  language,
  languages = DICTATION_LANGUAGES,
  onStop,
  onCancel,
  onAccept,
  onDiscard,
  onLanguageChange,
  showSegments = true,
}: SpeechRecordingOverlayProps) {
  const { t } = useTranslation();
  const seconds = useRecordingSeconds(isRecording);
  const shell = 'absolute inset-0 z-10 flex flex-col rounded-md border border-primary bg-primary text-primaryText';

  if (isPendingAccept) {
    return (
      <div className={shell} data-testid="speech-overlay" data-state="review">
        <div className="flex items-center justify-between px-3 py-2">
          <span className="text-sm font-semibold">{t('chat_input.review_transcription')}</span>
          <button type="button" aria-label={t('common.discard')} onClick={onDiscard}>
            <X className="h-4 w-4" />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto px-3 text-sm" data-testid="speech-segments">
          {segments.map((s, i) => (
            <p key={i}>{s}</p>
          ))}
        </div>
        <div className="flex justify-end gap-2 px-3 py-2">
          <button type="button" className="rounded-sm px-3 py-1 text-sm" onClick={onDiscard}>{t('common.discard')}</button>
          <button type="button" className="flex items-center gap-1 rounded-sm bg-accent px-3 py-1 text-sm text-white" onClick={onAccept}>
            <Check className="h-4 w-4" />
            {t('common.insert')}
          </button>
        </div>
      </div>
    );
  }

  const shownSegments = showSegments ? segments : [];
  return (
    <div className={shell} data-testid="speech-overlay" data-state={isProcessing ? 'processing' : 'recording'}>
      <div className="flex items-center justify-between px-3 py-2">
        <DropdownMenu>
          <DropdownMenu.Trigger asChild>
            <button type="button" className="text-xs text-secondaryText" data-testid="speech-language">{languageLabel(language, languages)}</button>
          </DropdownMenu.Trigger>
          <DropdownMenu.Content>
            {languages.map((l) => (
              <DropdownMenu.Item key={l.code} onSelect={() => onLanguageChange(l.code)} className={l.code === language ? 'font-semibold' : undefined}>
                {l.label}
              </DropdownMenu.Item>
            ))}
          </DropdownMenu.Content>
        </DropdownMenu>
        <button type="button" aria-label={t('vestrel.close')} onClick={onCancel}>
          <X className="h-4 w-4" />
        </button>
      </div>
      {isProcessing ? (
        <div className="flex flex-1 items-center justify-center gap-2 text-sm text-secondaryText">
          <Loader2 className="h-4 w-4 animate-spin" />
          {t('chat_input.processing')}
        </div>
      ) : (
        <>
          <div className="min-h-0 flex-1 overflow-y-auto px-3 text-sm" data-testid="speech-transcript">
            {shownSegments.map((s, i) => (
              <p key={i}>{s}</p>
            ))}
            {transcript ? (
              <p className={shownSegments.length ? 'italic text-secondaryText' : undefined}>{transcript}</p>
            ) : (
              !shownSegments.length && <p className="text-secondaryText">{t('chat_input.transcribing')}</p>
            )}
          </div>
          <div className="flex items-center gap-3 px-3 py-2">
            <div className="flex h-8 flex-1 items-center gap-[2px]" data-testid="speech-level">
              {barHeights(audioLevel).map((h, i) => (
                <span key={i} className="w-[3px] rounded-full bg-accent" style={{ height: `${h}px`, transition: 'height 75ms' }} />
              ))}
            </div>
            <span className="text-xs tabular-nums text-secondaryText" data-testid="speech-timer">{formatTimer(seconds)}</span>
            <button type="button" aria-label={t('chat_input.stop_recording')} onClick={onStop} className="h-8 w-8 rounded-full bg-[#e5484d]" data-testid="speech-stop" />
          </div>
        </>
      )}
    </div>
  );
}
