import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useImageUrlActions } from '../../../../hooks/files/use-image-url-actions';
import { Icon, cn, qvDownload, qvMaximize, qvFolder } from '../../../../vestrel';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** Opens the gallery with the answer's images, at one of them. */
export function openImageGallery(items: { src: string; alt?: string }[], index = 0) {
  useDashboardStore.getState().setGalleryCustom(
    items.map(({ src, alt }) => ({ src, alt, name: alt || src.split('/').pop() || '', type: 'image' })),
    index,
  );
}

/** A picture of an answer: natural size up to the full width; on hover, download, full size and save to files. */
export function AiImage({ src, alt = '', compact = false, onOpen }: { src: string; alt?: string; compact?: boolean; onOpen?: () => void }) {
  const { t } = useTranslation();
  const img = useRef<HTMLImageElement>(null);
  const { handleDownload, handleSave, saving } = useImageUrlActions({ src, alt, imgRef: img });
  const open = onOpen ?? (() => openImageGallery([{ src, alt }]));
  const button = 'flex items-center gap-1 rounded-md bg-black/50 px-2 py-1 text-xs text-white hover:bg-black/70 disabled:opacity-60';
  return (
    <span data-testid="ai-image" className={cn('group relative my-2 inline-block max-w-full overflow-hidden', compact ? 'rounded-[6px]' : 'rounded-[8px]')}>
      <img ref={img} src={src} alt={alt} className="block max-w-full cursor-zoom-in" onClick={open} crossOrigin="anonymous" />
      <span className="pointer-events-none absolute inset-x-0 bottom-0 h-1/2 bg-gradient-to-t from-black/60 to-transparent opacity-0 transition-opacity group-hover:opacity-100" />
      <span className="absolute bottom-2 right-2 flex gap-1 opacity-0 transition-opacity group-hover:opacity-100">
        <button type="button" className={button} onClick={() => void handleDownload()}>
          <Icon icon={qvDownload} size="xsmall" />
          {t('markdown.download')}
        </button>
        <button type="button" className={button} onClick={open}>
          <Icon icon={qvMaximize} size="xsmall" />
          {t('markdown.full_size')}
        </button>
        <button type="button" className={button} disabled={saving} onClick={() => void handleSave()}>
          <Icon icon={qvFolder} size="xsmall" />
          {saving ? t('markdown.saving') : t('markdown.save_to_files')}
        </button>
      </span>
    </span>
  );
}
