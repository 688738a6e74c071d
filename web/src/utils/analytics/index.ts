export { initializeSentry, isSentryEnabled } from './sentry';
export { initializeAnalytics, pushDataLayer } from './tag-manager';
export { prepareCrisp, loadCrispScript, openCrisp, isCrispEnabled, CRISP_SCRIPT_ID } from './crisp';
export { trackReditus } from './affiliate';
export { getStatsigClient, loadStatsigClient, isStatsigEnabled, logUsageEvent, type UsageClient } from './statsig';
export { getPageTitle, sendVirtualPageview, hashEmail } from './page-views';
