import { lazy } from 'react';
import { lazyWithRetry } from '../../../utils/lazy-with-retry';

/**
 * The editor as its users mount it (inside a Suspense boundary): the editor, its CRDT library and the collaboration
 * client load on first use, never with the first screen.
 */
export const LazyBlocknoteCollab = lazy(lazyWithRetry(() => import('./BlocknoteCollab')));
export type { BlocknoteCollabProps, BlocknoteHandle } from './BlocknoteCollab';
