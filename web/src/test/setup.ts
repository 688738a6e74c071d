import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import '../utils/i18n';
import { polyfillRequestIdleCallback } from '../index/polyfill';
import { cancelUnreadRecounts } from '../hooks/subscriptions/unread-recount';

// The page installs this at start-up; jsdom has no idle callbacks.
polyfillRequestIdleCallback();

// Waits end on success at once; the longer limit only keeps a loaded CI machine from failing a correct test.
configure({ asyncUtilTimeout: 15_000 });
const waitFor = vi.waitFor;
vi.waitFor = ((callback, options) =>
  waitFor(callback, typeof options === 'number' ? options : { timeout: 15_000, ...options })) as typeof vi.waitFor;

afterEach(() => {
  cleanup();
  // A recount still waiting would run after the file's page is gone.
  cancelUnreadRecounts();
});
