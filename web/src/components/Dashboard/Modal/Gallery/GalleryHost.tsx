import { Suspense, lazy } from 'react';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { isGalleryOpen, useDashboardStore } from '../../../stores/dashboard-state';

const Gallery = lazy(lazyWithRetry(() => import('./index')));

/** The gallery over the page that holds it, loaded once the store names something to show. */
export function GalleryHost() {
  const open = useDashboardStore((s) => isGalleryOpen(s.gallery));
  if (!open) return null;
  return (
    <Suspense fallback={null}>
      <Gallery />
    </Suspense>
  );
}
