import { useEffect, type MouseEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, qvChrevronLeft, qvChrevronRight, qvClose } from '../../../../vestrel';

/** Clicks on these keep the gallery open; anything else on the backdrop closes it. */
const KEEPS_OPEN = 'button, a, img, video, audio, iframe, embed, [data-gallery-interactive], [role="menu"], [role="menuitem"]';

/** Arrow keys step, Escape closes, while the gallery is open. */
export function useGalleryKeys(onPrev: (() => void) | null, onNext: (() => void) | null, onClose: () => void) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      // Keys pressed in a dialog over the gallery are that dialog's (its Escape closes only itself).
      if ((e.target as Element | null)?.closest?.('[role="dialog"]:not(#gallery-modal)')) return;
      if (e.key === 'Escape') onClose();
      else if (e.key === 'ArrowRight') onNext?.();
      else if (e.key === 'ArrowLeft') onPrev?.();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose, onNext, onPrev]);
}

/** A round previous or next button at the media's side. */
export function GalleryNavZone({ direction, onClick }: { direction: 'left' | 'right'; onClick: () => void }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      aria-label={direction === 'left' ? t('files.previous') : t('files.next')}
      className={`absolute top-1/2 z-10 flex size-11 -translate-y-1/2 items-center justify-center rounded-full bg-white/10 text-white hover:bg-white/20 ${direction === 'left' ? 'left-2' : 'right-2'}`}
      onClick={onClick}
    >
      <Icon icon={direction === 'left' ? qvChrevronLeft : qvChrevronRight} />
    </button>
  );
}

/** The full-screen frame of both galleries: the dark backdrop, the header and the media area. */
export function GalleryFrame({ header, media, onClose, testId = 'gallery' }: { header: ReactNode; media: ReactNode; onClose: () => void; testId?: string }) {
  const { t } = useTranslation();
  const onBackdrop = (e: MouseEvent) => {
    if ((e.target as Element).closest(KEEPS_OPEN)) return;
    onClose();
  };
  return (
    <div id="gallery-modal" data-testid={testId} role="dialog" aria-modal className="fixed inset-0 z-[60] flex items-center justify-center bg-black/80 backdrop-blur-sm" onClick={onBackdrop}>
      <div className="flex h-[calc(100vh-80px)] w-[calc(100vw-160px)] flex-col gap-3">
        <div className="flex items-center gap-3 text-white" data-testid="gallery-header">
          {header}
          <Button variant="ghost" size="small" aria-label={t('files.close')} className="text-white hover:bg-white/10" onClick={onClose}>
            <Icon icon={qvClose} size="small" />
          </Button>
        </div>
        <div className="relative flex min-h-0 flex-1 items-center justify-center">{media}</div>
      </div>
    </div>
  );
}

/** "2 of 5" when there are several. */
export const position = (index: number, count: number, of: string) => (count > 1 && index >= 0 ? `${index + 1}${of}${count}` : '');
