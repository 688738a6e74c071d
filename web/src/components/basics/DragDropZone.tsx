import { useCallback, useEffect, useRef, useState, type DragEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { feedGlobalUploader } from '../../hooks/files/use-file-uploader';
import { Icon, cn, qvUpload } from '../../vestrel';

export const INVALID_DROP_MS = 2000;

/** Whether a file matches an `accept` list: `.ext` entries by name (any case), others as MIME patterns with `*`. */
export function acceptsFile(file: Pick<File, 'name' | 'type'>, accept?: string): boolean {
  if (!accept) return true;
  const entries = accept.split(',').map((e) => e.trim()).filter(Boolean);
  return entries.some((entry) => {
    if (entry.startsWith('.')) return file.name.toLowerCase().endsWith(entry.toLowerCase());
    const pattern = new RegExp(`^${entry.split('*').map((p) => p.replace(/[.+?^${}()|[\]\\/]/g, '\\$&')).join('.*')}$`, 'i');
    return pattern.test(file.type);
  });
}

const carriesFiles = (e: DragEvent) => Array.from(e.dataTransfer?.types ?? []).includes('Files');

export interface DragDropZoneProps {
  children?: ReactNode;
  className?: string;
  onDrop?: (files: File[]) => void;
  disabled?: boolean;
  accept?: string;
  multiple?: boolean;
  showDropIndicator?: boolean;
  dropIndicatorText?: string;
  dropIndicatorClassName?: string;
}

/** An area that takes files dragged in from the desktop; the app's own items dragged over it pass through. */
export function DragDropZone({
  children,
  className,
  onDrop,
  disabled,
  accept,
  multiple = true,
  showDropIndicator = true,
  dropIndicatorText,
  dropIndicatorClassName,
}: DragDropZoneProps) {
  const { t } = useTranslation();
  // Enter and leave fire for every child: counting them keeps the overlay steady.
  const depth = useRef(0);
  const [over, setOver] = useState(false);
  const [invalid, setInvalid] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);

  const onDragEnter = useCallback((e: DragEvent) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    depth.current += 1;
    setOver(true);
  }, []);
  const onDragLeave = useCallback((e: DragEvent) => {
    if (!carriesFiles(e)) return;
    depth.current = Math.max(0, depth.current - 1);
    if (depth.current === 0) setOver(false);
  }, []);
  const onDragOver = useCallback(
    (e: DragEvent) => {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = disabled ? 'none' : 'copy';
    },
    [disabled],
  );
  const onDropFiles = useCallback(
    (e: DragEvent) => {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      depth.current = 0;
      setOver(false);
      if (disabled) return;
      const files = Array.from(e.dataTransfer.files ?? []);
      if (!files.length) return;
      if ((!multiple && files.length > 1) || files.some((f) => !acceptsFile(f, accept))) {
        setInvalid(true);
        if (timer.current) clearTimeout(timer.current);
        timer.current = setTimeout(() => setInvalid(false), INVALID_DROP_MS);
        return;
      }
      if (onDrop) onDrop(files);
      else feedGlobalUploader(files);
    },
    [accept, disabled, multiple, onDrop],
  );

  // A disabled zone still says why it takes nothing.
  const shown = showDropIndicator && (invalid || over);
  return (
    <div
      data-testid="drop-zone"
      className={cn('relative', className)}
      onDragEnter={onDragEnter}
      onDragLeave={onDragLeave}
      onDragOver={onDragOver}
      onDrop={onDropFiles}
    >
      {children}
      {shown && (
        <div
          data-testid="drop-indicator"
          data-invalid={invalid || undefined}
          data-disabled={disabled || undefined}
          className={cn(
            'pointer-events-none absolute inset-2 z-20 flex flex-col items-center justify-center gap-2 rounded-xl border-2 border-dashed text-sm font-medium',
            invalid ? 'border-red bg-red/10 text-red' : disabled ? 'border-secondaryText bg-secondary/80 text-secondaryText' : 'border-blue bg-blue/10 text-blue',
            dropIndicatorClassName,
          )}
        >
          <Icon icon={qvUpload} />
          <span>{invalid ? t('files.invalid-type') : (dropIndicatorText ?? t('general.drop_files_here'))}</span>
          {accept && !invalid && <span className="text-xs opacity-80">{t('files.accepted') + accept}</span>}
        </div>
      )}
    </div>
  );
}

export default DragDropZone;
