import { useEffect, useRef, useState, type HTMLAttributes, type ReactNode } from 'react';
import ReactMarkdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { useInView } from '../../hooks/use-in-view';
import { useVerifiedPdf } from '../../hooks/files/use-verified-pdf';
import { isHtmlFile, isMarkdownFile } from '../../utils/helpers/file-kind';
import { isPdfType, isVideoType, previewSources, tileSource, type PreviewableFile } from '../../utils/helpers/file-preview';
import { resolveFileUrl } from '../../utils/helpers/file-url';
import { iconType } from '../../utils/helpers/icon-type';
import { Icon, cn, qvPlay, type IconDrawing } from '../../vestrel';
import { GALLERY_ORIGIN_ATTR } from '../Dashboard/Modal/components/gallery-transition';

/** First pages of PDFs are drawn only up to this size. */
export const PDF_TILE_MAX_BYTES = 4 * 1024 * 1024;
const GRID_WIDTH = 480;
const INLINE_WIDTH = 96;
const MARKDOWN_CHARS = 1200;
export const THUMBNAIL_SIZES = { xsmall: 24, small: 28, medium: 40, large: 64 } as const;
export type ThumbnailSize = keyof typeof THUMBNAIL_SIZES;

/**
 * An uploaded page or drawing never runs with the app's origin: an empty sandbox (no scripts, an opaque origin).
 */
export const UPLOADED_PAGE_SANDBOX = '';

export interface ThumbnailFile extends PreviewableFile {
  id?: string;
  location?: string | null;
  size?: number | null;
}

export interface FileThumbnailProps {
  type?: string | null;
  category?: string | null;
  base64?: string | null;
  url?: string | null;
  location?: string | null;
  name?: string | null;
  bytes?: number | null;
  duration?: number | null;
  size?: ThumbnailSize;
  layout?: 'inline' | 'grid';
  frame?: boolean;
  originId?: string;
  className?: string;
}

/** Minutes and two-digit seconds. */
export const clock = (seconds: number) => `${Math.floor(seconds / 60)}:${String(Math.floor(seconds % 60)).padStart(2, '0')}`;

/** The first picture that loads of a list, then `fallback` once every one failed. */
function Picture({ sources, width, className, origin, fallback }: { sources: string[]; width: number; className?: string; origin?: Record<string, string>; fallback: ReactNode }) {
  const [failed, setFailed] = useState(0);
  useEffect(() => setFailed(0), [sources.join('\n')]);
  const src = sources[failed];
  if (!src) return <>{fallback}</>;
  return <img src={tileSource(src, width)} alt="" loading="lazy" draggable={false} className={className} onError={() => setFailed((n) => n + 1)} {...origin} />;
}

/** A 44 px lifted tile holding an icon where a cover would be. */
export function CoverTile({ children }: { children: ReactNode }) {
  return <div className="flex size-11 items-center justify-center rounded-lg border border-primaryBorder bg-primary shadow-sm">{children}</div>;
}

function IconTile({ icon }: { icon: IconDrawing }) {
  return (
    <div className="flex h-full w-full items-center justify-center" data-testid="thumbnail-icon">
      <CoverTile>
        <Icon icon={icon} />
      </CoverTile>
    </div>
  );
}

/** A video's poster, playing muted under the pointer (nothing of the video is fetched before). */
function VideoTile({ src, poster, duration, origin }: { src: string; poster: string[]; duration?: number | null; origin?: Record<string, string> }) {
  const video = useRef<HTMLVideoElement>(null);
  const [playing, setPlaying] = useState(false);
  return (
    <div
      className="relative h-full w-full"
      onMouseEnter={() => {
        setPlaying(true);
        requestAnimationFrame(() => void video.current?.play().catch(() => undefined));
      }}
      onMouseLeave={() => {
        const v = video.current;
        if (v) {
          v.pause();
          v.currentTime = 0;
        }
        setPlaying(false);
      }}
    >
      {playing ? (
        <video ref={video} src={src} muted loop playsInline className="h-full w-full object-contain" {...origin} />
      ) : (
        <Picture sources={poster} width={GRID_WIDTH} className="h-full w-full object-contain" origin={origin} fallback={<div className="h-full w-full bg-secondary" />} />
      )}
      {!playing && (
        <span className="absolute inset-0 m-auto flex size-9 items-center justify-center rounded-full bg-black/50 text-white">
          <Icon icon={qvPlay} size="small" />
        </span>
      )}
      {!!duration && <span className="absolute bottom-2 right-2 rounded bg-black/60 px-1.5 text-xs text-white">{clock(duration)}</span>}
    </div>
  );
}

/** How long a PDF card stays near the screen before the store is asked about it: a scroll passing by asks nothing. */
export const PDF_CHECK_DWELL_MS = 150;

/** A PDF's first page, framed only once the store has shown that the address holds a PDF; else the type's icon. */
function PdfTile({ address, name, icon, origin }: { address: string; name?: string | null; icon: IconDrawing; origin?: Record<string, string> }) {
  const { ref, inView } = useInView<HTMLDivElement>('200px', PDF_CHECK_DWELL_MS);
  const check = useVerifiedPdf(address, true, inView);
  if (check === 'other') return <IconTile icon={icon} />;
  return (
    <div ref={ref} className="relative h-full w-full overflow-hidden bg-white" data-pdf-check={check} {...origin}>
      {check === 'pdf' && (
        <iframe
          title={name ?? ''}
          src={`${address}#page=1&view=FitH&toolbar=0&navpanes=0&scrollbar=0`}
          tabIndex={-1}
          loading="lazy"
          className="pointer-events-none absolute left-0 top-0 h-[200%] w-[200%] origin-top-left scale-50 border-0"
        />
      )}
    </div>
  );
}

/** Markdown's first lines or an HTML page's look, small, closed by a white fade. */
export function TextFileTilePreview({ file, originProps, className }: { file: ThumbnailFile; originProps?: HTMLAttributes<HTMLElement>; className?: string }) {
  const address = resolveFileUrl(file);
  const { ref, inView } = useInView<HTMLDivElement>();
  const [text, setText] = useState<string | null>(null);
  const html = isHtmlFile(file.name, file.type);
  useEffect(() => {
    if (html || !inView || !address || text !== null) return;
    let live = true;
    fetch(address, { credentials: 'include' })
      .then((r) => (r.ok ? r.text() : ''))
      .then((body) => live && setText(body.slice(0, MARKDOWN_CHARS)))
      .catch(() => live && setText(''));
    return () => {
      live = false;
    };
  }, [address, html, inView, text]);
  return (
    <div ref={ref} className={cn('relative h-full w-full overflow-hidden bg-white', className)} {...originProps}>
      {html ? (
        <iframe
          title={file.name ?? ''}
          src={address}
          loading="lazy"
          tabIndex={-1}
          sandbox={UPLOADED_PAGE_SANDBOX}
          className="pointer-events-none absolute left-0 top-0 h-[500%] w-[500%] origin-top-left scale-[0.2] border-0 bg-white"
        />
      ) : (
        <div className="pointer-events-none absolute left-0 top-0 w-[182%] origin-top-left scale-[0.55] p-4 text-sm text-black">
          <ReactMarkdown remarkPlugins={[remarkGfm]}>{text ?? ''}</ReactMarkdown>
        </div>
      )}
      <div className="pointer-events-none absolute inset-x-0 bottom-0 h-10 bg-gradient-to-t from-white to-transparent" />
    </div>
  );
}

/** A file's picture: its thumbnail, the picture itself, a video's poster, a PDF's first page, a text preview or its icon. */
export function FileThumbnail({ type, category, base64, url, location, name, bytes, duration, size = 'medium', layout = 'inline', frame = true, originId, className }: FileThumbnailProps) {
  const file: ThumbnailFile = { type, base64, url, location, name, size: bytes, id: originId };
  const sources = previewSources(file);
  const icon = iconType(category === 'story' ? 'story' : type);
  const origin = originId ? { [GALLERY_ORIGIN_ATTR]: originId } : undefined;
  const address = resolveFileUrl(file);

  if (layout === 'grid') {
    let body: ReactNode;
    if (isVideoType(type) && address) body = <VideoTile src={address} poster={sources} duration={duration} origin={origin} />;
    else if (sources.length) body = <Picture sources={sources} width={GRID_WIDTH} className="h-full w-full object-contain" origin={origin} fallback={<IconTile icon={icon} />} />;
    else if (isPdfType(type) && address && (bytes == null || bytes <= PDF_TILE_MAX_BYTES)) {
      body = <PdfTile address={address} name={name} icon={icon} origin={origin} />;
    } else if ((isMarkdownFile(name, type) || isHtmlFile(name, type)) && (address || location || originId)) {
      body = <TextFileTilePreview file={file} originProps={origin as HTMLAttributes<HTMLElement>} />;
    } else body = <IconTile icon={icon} />;
    return (
      <div data-testid="file-thumbnail" data-layout="grid" className={cn('h-full w-full overflow-hidden', className)}>
        {body}
      </div>
    );
  }

  const px = THUMBNAIL_SIZES[size];
  const iconBody = <Icon icon={icon} size={size === 'large' ? 'large' : 'medium'} />;
  return (
    <div
      data-testid="file-thumbnail"
      data-layout="inline"
      style={{ width: px, height: px }}
      className={cn('flex shrink-0 items-center justify-center overflow-hidden', frame && 'rounded-md border border-primaryBorder bg-primary', className)}
    >
      {sources.length ? <Picture sources={sources} width={INLINE_WIDTH} className="h-full w-full object-cover" origin={origin} fallback={iconBody} /> : iconBody}
    </div>
  );
}

export default FileThumbnail;
