// Build-time settings. Every outside-service setting is empty by default, and
// an empty setting switches that service off. Read at call time so tests can
// stub them.

/** A build-time setting as text, trimmed; anything else is empty. */
export const settingText = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

export const isDevelopment = (): boolean => import.meta.env.MODE === 'development' || import.meta.env.DEV === true;
export const isProduction = (): boolean => import.meta.env.PROD === true && !isDevelopment();

export const settings = {
  sentryDsn: () => settingText(import.meta.env.VITE_SENTRY_DSN),
  statsigClientKey: () => settingText(import.meta.env.VITE_STATSIG_CLIENT_KEY),
  tagManagerId: () => settingText(import.meta.env.VITE_GTM_ID),
  crispWebsiteId: () => settingText(import.meta.env.VITE_CRISP_WEBSITE_ID),
  crispScriptUrl: () => settingText(import.meta.env.VITE_CRISP_SCRIPT_URL),
  // Shown for a team that has no logo yet while the server has not answered.
  defaultTeamLogo: () => settingText(import.meta.env.VITE_DEFAULT_TEAM_LOGO),
  // Where a sign-out on the product's own hosts ends; empty ends on the sign-in page.
  publicWebsite: () => settingText(import.meta.env.VITE_PUBLIC_WEBSITE_URL),
  // The mobile app's store pages.
  appStoreUrl: () => settingText(import.meta.env.VITE_APP_STORE_URL),
  playStoreUrl: () => settingText(import.meta.env.VITE_PLAY_STORE_URL),
  // The host of the product's downloads (the agents' demo videos).
  downloadHost: () => settingText(import.meta.env.VITE_DOWNLOAD_HOST).replace(/\/+$/, ''),
  // Public services that draw a link's preview: a page screenshot and a site's icon (page address appended).
  screenshotServiceUrl: () => settingText(import.meta.env.VITE_SCREENSHOT_SERVICE_URL),
  faviconServiceUrl: () => settingText(import.meta.env.VITE_FAVICON_SERVICE_URL),
  // The getting-started checklist's outside pages: the community channel, the downloads page, the booking page.
  communityUrl: () => settingText(import.meta.env.VITE_COMMUNITY_URL),
  downloadsUrl: () => settingText(import.meta.env.VITE_DOWNLOADS_URL),
  bookingUrl: () => settingText(import.meta.env.VITE_BOOKING_URL),
  // Figma's public embed viewer and the host name it is told the frames sit in.
  figmaEmbedUrl: () => settingText(import.meta.env.VITE_FIGMA_EMBED_URL) || 'https://www.figma.com/embed',
  figmaEmbedHost: () => settingText(import.meta.env.VITE_FIGMA_EMBED_HOST) || 'tessarune',
  // Its "Learn the Basics" panel: the setup video with its English subtitles, and the six guides.
  setupVideoUrl: () => settingText(import.meta.env.VITE_SETUP_VIDEO_URL),
  setupSubtitlesUrl: () => settingText(import.meta.env.VITE_SETUP_SUBTITLES_URL),
  guideUrls: () => ({
    gettingStarted: settingText(import.meta.env.VITE_GUIDE_GETTING_STARTED_URL),
    tasks: settingText(import.meta.env.VITE_GUIDE_TASKS_URL),
    docs: settingText(import.meta.env.VITE_GUIDE_DOCS_URL),
    video: settingText(import.meta.env.VITE_GUIDE_VIDEO_URL),
    ai: settingText(import.meta.env.VITE_GUIDE_AI_URL),
    chat: settingText(import.meta.env.VITE_GUIDE_CHAT_URL),
  }),
  appVersion: () => settingText(import.meta.env.VITE_APP_VERSION) || '1.0.0',
  // Comma-separated host words of the product's staging, development, beta and
  // preview hosts.
  devHosts: () =>
    settingText(import.meta.env.VITE_DEV_HOSTS)
      .split(',')
      .map((h) => h.trim())
      .filter(Boolean),
};
