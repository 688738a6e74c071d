import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, qvChrevronDown } from '../../../../vestrel';
import type { MediaItem } from '../utils/media';
import { openImageGallery } from './AiImage';

const STEP_PX = 240;
const SLACK_PX = 4;

/** Two or more images of an answer side by side, scrolled sideways; a click opens the gallery at that image. */
export function MediaCarousel({ items }: { items: MediaItem[] }) {
  const { t } = useTranslation();
  const row = useRef<HTMLDivElement>(null);
  const [room, setRoom] = useState({ left: false, right: false });
  const two = items.length === 2;

  const measure = () => {
    const el = row.current;
    if (!el) return;
    setRoom({ left: el.scrollLeft > SLACK_PX, right: el.scrollWidth - el.clientWidth - el.scrollLeft > SLACK_PX });
  };
  useEffect(() => {
    measure();
    const el = row.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [items.length]);

  const scroll = (dir: 1 | -1) => row.current?.scrollBy({ left: dir * STEP_PX, behavior: 'smooth' });
  const arrow = 'absolute top-1/2 z-10 flex size-7 -translate-y-1/2 items-center justify-center rounded-full bg-primary shadow-md opacity-0 transition-opacity group-hover:opacity-100';
  return (
    <div data-testid="media-carousel" className="group relative mb-3">
      <div ref={row} onScroll={measure} className="flex gap-2 overflow-x-auto [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
        {items.map((item, i) => (
          <button
            key={item.src}
            type="button"
            className={`relative shrink-0 overflow-hidden rounded-lg ${two ? 'h-[180px] w-[calc(50%-4px)]' : 'h-[130px] w-[180px]'}`}
            onClick={() => openImageGallery(items, i)}
          >
            <img src={item.src} alt={item.alt} className="size-full object-cover" />
          </button>
        ))}
      </div>
      {!two && <span className="absolute bottom-2 right-2 rounded-md bg-black/60 px-2 py-0.5 text-xs text-white">{t('markdown.images', { count: items.length })}</span>}
      {room.left && (
        <button type="button" aria-label={t('markdown.previous')} className={`${arrow} left-1`} onClick={() => scroll(-1)}>
          <Icon icon={qvChrevronDown} size="small" className="rotate-90" />
        </button>
      )}
      {room.right && (
        <button type="button" aria-label={t('markdown.next')} className={`${arrow} right-1`} onClick={() => scroll(1)}>
          <Icon icon={qvChrevronDown} size="small" className="-rotate-90" />
        </button>
      )}
    </div>
  );
}
