import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { lazyWithRetry } from '../../../utils/lazy-with-retry';

export type PageKey = 'chat' | 'profile' | 'tasks' | 'docs' | 'files' | 'meets' | 'home';

export interface PageEntry {
  importer: () => Promise<{ default: ComponentType }>;
  Page: LazyExoticComponent<ComponentType>;
}

export function page(importer: () => Promise<{ default: ComponentType }>): PageEntry {
  return { importer, Page: lazy(lazyWithRetry(importer)) };
}

// Each section's page joins here, as `page(() => import(...))`, when it lands;
// until then the frame shows that section's skeleton.
export const PAGES: Partial<Record<PageKey, PageEntry>> = {
  home: page(() => import('./Home/Home')),
  chat: page(() => import('../Chat/FullChat')),
  profile: page(() => import('./Profile')),
  meets: page(() => import('./Meeting')),
  files: page(() => import('./Files')),
  docs: page(() => import('./Docs')),
  tasks: page(() => import('./Tasks')),
};

/** The page the route names. */
export function pageKey(pathname: string, category?: string): PageKey {
  if (pathname.includes('/chats')) return 'chat';
  switch (category) {
    case 'profile':
    case 'tasks':
    case 'docs':
    case 'files':
    case 'meets':
      return category;
    default:
      return 'home';
  }
}

/** Starts loading a page's code ahead of the click (a failure surfaces when the page mounts). */
export function preloadPage(key: PageKey): void {
  PAGES[key]?.importer().catch(() => {});
}
