import { takeHandoffToken } from '../components/auth/handoff-values';
import { initializeSentry } from '../utils/analytics/sentry';
import { initializeAnalytics } from '../utils/analytics/tag-manager';
import { isDevelopment } from '../utils/settings';
import { connectAuthEvents } from '../utils/tracking/connect';
import { handleChunkLoadErrors } from './chunk-errors';
import { polyfillRequestIdleCallback } from './polyfill';
import { initializeTheme } from './theme';

/** The one-shot steps before the first render, in order. */
export function startUp(): void {
  // Before anything that records addresses starts.
  takeHandoffToken();
  if (!isDevelopment()) console.log = () => {};
  polyfillRequestIdleCallback();
  handleChunkLoadErrors();
  initializeSentry();
  initializeTheme();
  connectAuthEvents();
  window.requestIdleCallback(() => initializeAnalytics(), { timeout: 3000 });
}
