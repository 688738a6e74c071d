// Files of the build output made from build settings (the mobile apps' link association and the sitemap), and the
// options of the service worker generated over the finished build. Empty settings leave their entries out.

type Env = Record<string, string | undefined>;

const text = (value: string | undefined) => (value ?? '').trim();
const list = (value: string | undefined) => text(value).split(',').map((v) => v.trim()).filter(Boolean);

/** Paths the phone app does not open: the meeting rooms, the sign-up, sign-in and share pages. */
const APP_LINK_EXCLUDED = ['/meetingroom', '/signup', '/signin', '/share'];

export function assetLinks(env: Env): unknown[] {
  const pkg = text(env.VITE_ANDROID_PACKAGE);
  if (!pkg) return [];
  return [
    {
      relation: ['delegate_permission/common.handle_all_urls'],
      target: { namespace: 'android_app', package_name: pkg, sha256_cert_fingerprints: list(env.VITE_ANDROID_CERT_SHA256) },
    },
  ];
}

export function appleAppSiteAssociation(env: Env): unknown {
  const appID = text(env.VITE_APPLE_APP_ID);
  const components = [
    ...APP_LINK_EXCLUDED.flatMap((path) => [path, `${path}/*`]).map((path) => ({ '/': path, exclude: true })),
    { '/': '/*' },
  ];
  return { applinks: { details: appID ? [{ appIDs: [appID], components }] : [] } };
}

const escapeXml = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** The marketing site's home, privacy and terms pages. */
export function sitemap(env: Env, lastModified: string): string {
  const pages: [string, string][] = [
    [text(env.VITE_PUBLIC_WEBSITE_URL), '1.00'],
    [text(env.VITE_PRIVACY_URL), '0.80'],
    [text(env.VITE_TERMS_URL), '0.80'],
  ];
  const urls = pages
    .filter(([loc]) => loc)
    .map(([loc, priority]) => `  <url>\n    <loc>${escapeXml(loc)}</loc>\n    <lastmod>${lastModified}</lastmod>\n    <priority>${priority}</priority>\n  </url>\n`)
    .join('');
  return `<?xml version="1.0" encoding="UTF-8"?>\n<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">\n${urls}</urlset>\n`;
}

/** The generated files, by their path in the build output. */
export function settingFiles(env: Env, lastModified: string): Record<string, string> {
  const aasa = JSON.stringify(appleAppSiteAssociation(env), null, 2) + '\n';
  return {
    '.well-known/assetlinks.json': JSON.stringify(assetLinks(env), null, 2) + '\n',
    '.well-known/apple-app-site-association': aasa,
    'apple-app-site-association': aasa,
    'sitemap.xml': sitemap(env, lastModified),
  };
}

/** Navigations that are not the client's routes: private paths ("/_…"), file addresses and the API's file host. */
export const NOT_ROUTES = [/^\/_/, /\/[^/?#]*\.[^/?#]*(?:\?.*)?$/, /^\/cdn\//];

/** What the service worker precaches and how it answers: the options of the generator, less the folders. */
export const serviceWorkerOptions = {
  globPatterns: ['**/*.{js,css,png,svg,ico}', 'index.html', 'privacy/index.html', 'robots.txt', 'manifest.webmanifest'],
  // The workers themselves are fetched from the network on every check for an update.
  globIgnores: ['sw.js', 'workbox-*.js', '**/*.map'],
  // The whole client opens offline, its largest scripts included.
  maximumFileSizeToCacheInBytes: 32 * 1024 * 1024,
  skipWaiting: true,
  clientsClaim: true,
  cleanupOutdatedCaches: true,
  navigateFallback: '/index.html',
  navigateFallbackDenylist: NOT_ROUTES,
  runtimeCaching: [
    {
      urlPattern: /^https:\/\/fonts\.googleapis\.com\/.*/i,
      handler: 'CacheFirst' as const,
      options: {
        cacheName: 'google-fonts-cache',
        expiration: { maxEntries: 10, maxAgeSeconds: 365 * 24 * 60 * 60 },
        cacheableResponse: { statuses: [0, 200] },
      },
    },
    {
      urlPattern: /\.(?:png|jpg|jpeg|svg|gif|webp)$/,
      handler: 'StaleWhileRevalidate' as const,
      options: { cacheName: 'images-cache', expiration: { maxEntries: 50, maxAgeSeconds: 30 * 24 * 60 * 60 } },
    },
  ],
};
