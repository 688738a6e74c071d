import { useCoverUrl } from '../../hooks/files/use-cover-url';
import { cn } from '../../vestrel';

/** A doc's or task's cover picture; a pulse while its address is resolved, nothing without one. */
export function CoverImage({ cover, alt = 'cover', className }: { cover?: string | null; alt?: string; className?: string }) {
  const { url, loading } = useCoverUrl(cover);
  if (!cover?.trim()) return null;
  if (loading) return <div data-testid="cover-loading" className={cn('animate-pulse bg-secondary', className)} />;
  if (!url) return null;
  // A new element per address: the previous cover never lingers while the next one loads.
  return <img key={url} data-testid="cover-image" src={url} alt={alt} draggable={false} className={cn('object-cover', className)} />;
}

export default CoverImage;
