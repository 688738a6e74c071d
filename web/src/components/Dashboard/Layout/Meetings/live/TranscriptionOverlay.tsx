import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { cn } from '../../../../../vestrel';
import type { TranscriptionSegment } from '../../../../stores/meeting-state';
import { useMeetingStore } from '../../../../stores/meeting-state';

/** Final captions older than this leave the overlay. */
export const CAPTION_VISIBLE_MS = 8000;
const FINAL_OPACITY = [1, 0.8, 0.6];

/** What the overlay shows at `now`: the last three recent finals (oldest first) and the latest partial. */
export function visibleCaptions(segments: TranscriptionSegment[], now: number) {
  const finals = segments.filter((s) => s.isFinal && now - s.timestamp < CAPTION_VISIBLE_MS).slice(-3);
  const partial = [...segments].reverse().find((s) => !s.isFinal) ?? null;
  return { finals, partial };
}

/** Live captions over the lower part of the stage, while captions are on. */
export function TranscriptionOverlay() {
  const { t } = useTranslation();
  const show = useMeetingStore((s) => s.showCaptions);
  const segments = useMeetingStore((s) => s.transcriptionSegments);
  const end = useRef<HTMLDivElement>(null);

  useEffect(() => {
    end.current?.scrollIntoView?.({ block: 'end' });
  }, [segments]);

  if (!show) return null;
  const { finals, partial } = visibleCaptions(segments, Date.now());
  return (
    <div
      data-testid="captions"
      className="pointer-events-none absolute bottom-6 left-1/2 max-h-40 w-[min(720px,90%)] -translate-x-1/2 overflow-y-auto rounded-lg bg-white/80 px-4 py-3 text-base text-black shadow-popup backdrop-blur-md"
    >
      {!finals.length && !partial ? (
        <p className="text-grey">{t('meeting_live.listening')}</p>
      ) : (
        <>
          {finals.map((s, i) => (
            <p key={s.resultId} style={{ opacity: FINAL_OPACITY[finals.length - 1 - i] }}>
              {s.text}
            </p>
          ))}
          {partial && <p className={cn('italic text-grey')}>{partial.text}</p>}
        </>
      )}
      <div ref={end} />
    </div>
  );
}
