import { useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord } from '../../../../js/types';
import { formatBytes } from '../../../../js/utils';
import { useFileDownload } from '../../../../hooks/files/use-file-download';
import { isHtmlFile } from '../../../../utils/helpers/file-kind';
import { resolveFileUrl } from '../../../../utils/helpers/file-url';
import { useVerifiedPdf } from '../../../../hooks/files/use-verified-pdf';
import { Button, Icon, Skeleton, qvMuFileStandard } from '../../../../vestrel';

export const ZOOM_SCALE = 2.5;
/** An opened page runs its scripts and may open links, but always in an origin of its own, never the app's. */
export const HTML_PREVIEW_SANDBOX = 'allow-scripts allow-popups';
const PDF_VIEW = '#statusbar=0&navpanes=0&toolbar=0&view=FitH&messages=0&pagemode=none&scrollbar=0';

/** A picture that a click zooms around the point under the pointer, following it while zoomed. */
function ZoomPicture({ src, alt }: { src: string; alt: string }) {
  const [zoomed, setZoomed] = useState(false);
  const [origin, setOrigin] = useState('50% 50%');
  const img = useRef<HTMLImageElement>(null);
  const at = (e: MouseEvent) => {
    const r = img.current?.getBoundingClientRect();
    if (!r) return;
    setOrigin(`${((e.clientX - r.left) / r.width) * 100}% ${((e.clientY - r.top) / r.height) * 100}%`);
  };
  return (
    <img
      ref={img}
      src={src}
      alt={alt}
      data-zoomed={zoomed || undefined}
      draggable={false}
      className="max-h-full max-w-full object-contain transition-transform duration-150"
      style={{ transform: zoomed ? `scale(${ZOOM_SCALE})` : undefined, transformOrigin: origin, cursor: zoomed ? 'zoom-out' : 'zoom-in' }}
      onClick={(e) => {
        at(e);
        setZoomed((z) => !z);
      }}
      onMouseMove={(e) => zoomed && at(e)}
    />
  );
}

/** The large preview of one file: picture, video, page, PDF, or a card to download it. */
export function FileView({ file }: { file?: FileRecord | null }) {
  if (!file) return <Skeleton width={256} height={192} />;
  const type = (file.type ?? '').toLowerCase();
  const address = resolveFileUrl(file);
  const name = file.name ?? '';
  if (type.includes('image')) return <ZoomPicture key={file.id} src={address} alt={name} />;
  if (type.includes('video')) return <VideoView key={file.id} file={file} address={address} />;
  if (isHtmlFile(name, type)) {
    return <iframe key={file.id} title={name} src={address} sandbox={HTML_PREVIEW_SANDBOX} className="h-full w-full rounded-lg border-0 bg-white" />;
  }
  if (type.includes('pdf')) return <PdfView key={file.id} file={file} address={address} />;
  return <DownloadCard file={file} />;
}

/** A video, or, where this engine cannot play it, the download card saying so (never a black box). */
function VideoView({ file, address }: { file: FileRecord; address: string }) {
  const { t } = useTranslation();
  const [failed, setFailed] = useState(false);
  if (failed) return <DownloadCard file={file} message={t('files.video-unplayable')} />;
  return <video src={address} autoPlay loop controls className="max-h-full max-w-full" onError={() => setFailed(true)} />;
}

/** The browser's PDF viewer, only for an address of the store that holds a PDF; anything else gets the download card. */
function PdfView({ file, address }: { file: FileRecord; address: string }) {
  const check = useVerifiedPdf(address);
  if (check === 'checking') return <Skeleton width={256} height={192} />;
  if (check === 'other') return <DownloadCard file={file} />;
  return <embed src={address + PDF_VIEW} type="application/pdf" className="h-full w-full rounded-lg" />;
}

function DownloadCard({ file, message }: { file: FileRecord; message?: string }) {
  const { t } = useTranslation();
  const { downloadFiles } = useFileDownload();
  const name = file.name ?? '';
  return (
    <div data-testid="file-placeholder" className="flex w-full max-w-[420px] flex-col items-center gap-3 rounded-xl border border-[rgba(255,255,255,0.08)] bg-[#1e1e1e] p-8 text-center text-white">
      <Icon icon={qvMuFileStandard} size="large" />
      <p className="break-all font-medium">{name.toLowerCase()}</p>
      <p className="text-sm text-white/60">{formatBytes(file.size ?? 0)}</p>
      <p className="text-sm text-white/80">{message ?? t('files.unsupported-preview')}</p>
      <Button onClick={() => void downloadFiles([file])}>{t('files.download-file')}</Button>
    </div>
  );
}

export default FileView;
