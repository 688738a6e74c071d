import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import '../utils/i18n';
import { polyfillRequestIdleCallback } from '../index/polyfill';

// The page installs this at start-up; jsdom has no idle callbacks.
polyfillRequestIdleCallback();

// Waits end on success at once; the longer limit only keeps a loaded CI machine from failing a correct test.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
});
