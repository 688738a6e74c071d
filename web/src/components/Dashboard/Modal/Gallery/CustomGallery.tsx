import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useImageUrlActions } from '../../../../hooks/files/use-image-url-actions';
import { Button, DropdownMenu, Icon, qvEllipsis } from '../../../../vestrel';
import { useDashboardStore, type GalleryCustomItem } from '../../../stores/dashboard-state';
import { GalleryFrame, GalleryNavZone, position, useGalleryKeys } from './GalleryChrome';

/** Download and save-to-files of a picture that is only an address; built only while open. */
export function CustomGalleryMenu({ src, alt }: { src: string; alt?: string }) {
  const { t } = useTranslation();
  const { handleDownload, handleSave, saving } = useImageUrlActions({ src, alt });
  return (
    <>
      <DropdownMenu.Item onClick={() => void handleDownload()}>{t('general.download')}</DropdownMenu.Item>
      <DropdownMenu.Item disabled={saving} onClick={() => void handleSave()}>
        {saving ? 'Saving…' : 'Save to my files'}
      </DropdownMenu.Item>
    </>
  );
}

/** Pictures (or videos) that are only addresses, such as the images of an AI answer. */
export function CustomGallery({ items, index }: { items: GalleryCustomItem[]; index: number }) {
  const { t } = useTranslation();
  const [at, setAt] = useState(() => Math.min(Math.max(0, index), items.length - 1));
  const close = useCallback(() => useDashboardStore.getState().setGallery(), []);
  const many = items.length > 1;
  const next = useCallback(() => setAt((i) => (i + 1) % items.length), [items.length]);
  const prev = useCallback(() => setAt((i) => (i - 1 + items.length) % items.length), [items.length]);
  useGalleryKeys(many ? prev : null, many ? next : null, close);
  const item = items[at];
  if (!item) return null;
  return (
    <GalleryFrame
      testId="custom-gallery"
      onClose={close}
      header={
        <>
          <span className="flex-1 truncate text-center text-sm">
            {[position(at, items.length, t('files.of')), item.name || item.alt || 'Image'].filter(Boolean).join('  ')}
          </span>
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <Button variant="ghost" size="small" aria-label="Menu" className="text-white hover:bg-white/10">
                <Icon icon={qvEllipsis} size="small" />
              </Button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content>
              <CustomGalleryMenu src={item.src} alt={item.alt} />
            </DropdownMenu.Content>
          </DropdownMenu>
        </>
      }
      media={
        <>
          {many && <GalleryNavZone direction="left" onClick={prev} />}
          {item.type?.startsWith('video/') ? (
            <video src={item.src} autoPlay controls className="max-h-full max-w-full" />
          ) : (
            <img src={item.src} alt={item.alt ?? ''} draggable={false} className="max-h-full max-w-full object-contain" />
          )}
          {many && <GalleryNavZone direction="right" onClick={next} />}
        </>
      }
    />
  );
}
