/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_URL?: string;
  readonly VITE_WS_URL?: string;
  readonly VITE_COLLAB_URL?: string;
  /** Base address of stored files; empty: the storage route alone. */
  readonly VITE_FILE_CDN_URL?: string;
  readonly VITE_APP_VERSION?: string;
  readonly VITE_STORY?: string;
  readonly VITE_SENTRY_DSN?: string;
  readonly VITE_STATSIG_CLIENT_KEY?: string;
  readonly VITE_GTM_ID?: string;
  readonly VITE_CRISP_WEBSITE_ID?: string;
  readonly VITE_CRISP_SCRIPT_URL?: string;
  readonly VITE_AFFILIATE_CUSTOMER_ID?: string;
  readonly VITE_AFFILIATE_SCRIPT_URL?: string;
  readonly VITE_WEB_FONT_URL?: string;
  /** The host serving the font files the font stylesheet names. */
  readonly VITE_WEB_FONT_FILES_URL?: string;
  readonly VITE_DEV_HOSTS?: string;
  readonly VITE_WEB_DOMAIN?: string;
  readonly VITE_DEFAULT_TEAM_LOGO?: string;
  readonly VITE_PUBLIC_WEBSITE_URL?: string;
  readonly VITE_APP_STORE_URL?: string;
  readonly VITE_PLAY_STORE_URL?: string;
  readonly VITE_DOWNLOAD_HOST?: string;
  /** Firebase Cloud Messaging web configuration (JSON) and VAPID public key; empty: push is off. */
  readonly VITE_FIREBASE_CONFIG?: string;
  readonly VITE_FIREBASE_VAPID_KEY?: string;
  readonly VITE_PRIVACY_URL?: string;
  readonly VITE_TERMS_URL?: string;
  /** The mobile apps' link association: Android package, its signing-certificate SHA-256 fingerprints (comma-separated), Apple app id. */
  readonly VITE_ANDROID_PACKAGE?: string;
  readonly VITE_ANDROID_CERT_SHA256?: string;
  readonly VITE_APPLE_APP_ID?: string;
  readonly VITE_SCREENSHOT_SERVICE_URL?: string;
  readonly VITE_FAVICON_SERVICE_URL?: string;
  /** Figma's embed endpoint and the `embed_host` it is given; defaults: Figma's public endpoint, "tessarune". */
  readonly VITE_FIGMA_EMBED_URL?: string;
  readonly VITE_FIGMA_EMBED_HOST?: string;
  readonly VITE_COMMUNITY_URL?: string;
  readonly VITE_DOWNLOADS_URL?: string;
  readonly VITE_BOOKING_URL?: string;
  readonly VITE_SETUP_VIDEO_URL?: string;
  readonly VITE_SETUP_SUBTITLES_URL?: string;
  readonly VITE_GUIDE_GETTING_STARTED_URL?: string;
  readonly VITE_GUIDE_TASKS_URL?: string;
  readonly VITE_GUIDE_DOCS_URL?: string;
  readonly VITE_GUIDE_VIDEO_URL?: string;
  readonly VITE_GUIDE_AI_URL?: string;
  readonly VITE_GUIDE_CHAT_URL?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
