import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';
import '../utils/i18n';
import { polyfillRequestIdleCallback } from '../index/polyfill';

// The page installs this at start-up; jsdom has no idle callbacks.
polyfillRequestIdleCallback();

afterEach(() => {
  cleanup();
});
