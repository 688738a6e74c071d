import { describe, expect, it } from 'vitest';
import { appleAppSiteAssociation, assetLinks, NOT_ROUTES, settingFiles, sitemap } from './web-files';

describe('files made from build settings', () => {
  const env = {
    VITE_ANDROID_PACKAGE: 'com.example.app',
    VITE_ANDROID_CERT_SHA256: 'AA:BB, CC:DD',
    VITE_APPLE_APP_ID: 'TEAM123.com.example.app',
    VITE_PUBLIC_WEBSITE_URL: 'https://example.com/',
    VITE_PRIVACY_URL: 'https://example.com/privacy?a=1&b=2',
    VITE_TERMS_URL: '',
  };

  it('associate the Android app with its package and fingerprints', () => {
    expect(assetLinks(env)).toEqual([
      {
        relation: ['delegate_permission/common.handle_all_urls'],
        target: { namespace: 'android_app', package_name: 'com.example.app', sha256_cert_fingerprints: ['AA:BB', 'CC:DD'] },
      },
    ]);
    expect(assetLinks({})).toEqual([]);
  });

  it('let the Apple app open every link but the meeting, sign-up, sign-in and share pages', () => {
    const aasa = appleAppSiteAssociation(env) as { applinks: { details: { appIDs: string[]; components: Record<string, unknown>[] }[] } };
    const [detail] = aasa.applinks.details;
    expect(detail.appIDs).toEqual(['TEAM123.com.example.app']);
    expect(detail.components.map((c) => [c['/'], !!c.exclude])).toEqual([
      ['/meetingroom', true], ['/meetingroom/*', true], ['/signup', true], ['/signup/*', true],
      ['/signin', true], ['/signin/*', true], ['/share', true], ['/share/*', true], ['/*', false],
    ]);
    expect(appleAppSiteAssociation({})).toEqual({ applinks: { details: [] } });
  });

  it('list the marketing pages that are set in the sitemap, escaped', () => {
    const xml = sitemap(env, '2026-12-17');
    expect([...xml.matchAll(/<loc>(.*?)<\/loc>/g)].map((m) => m[1])).toEqual(['https://example.com/', 'https://example.com/privacy?a=1&amp;b=2']);
    expect([...xml.matchAll(/<priority>(.*?)<\/priority>/g)].map((m) => m[1])).toEqual(['1.00', '0.80']);
    expect(xml).toContain('<lastmod>2026-12-17</lastmod>');
  });

  it('write the association file at both of its addresses', () => {
    const files = settingFiles(env, '2026-12-17');
    expect(Object.keys(files).sort()).toEqual(['.well-known/apple-app-site-association', '.well-known/assetlinks.json', 'apple-app-site-association', 'sitemap.xml']);
    expect(files['apple-app-site-association']).toBe(files['.well-known/apple-app-site-association']);
  });
});

describe('navigations answered with the app', () => {
  const route = (address: string) => !NOT_ROUTES.some((pattern) => pattern.test(address));
  it.each([
    ['/', true],
    ['/?mode=standalone', true],
    ['/chats/5eed01', true],
    ['/5eed01/docs/d/5eed02', true],
    ['/privacy/index.html', false],
    ['/privacy/index.html?x=1', false],
    ['/robots.txt', false],
    ['/__test/reset', false],
    ['/_private', false],
    ['/cdn/5eed01/docs/5eed02/5eed03/0b6f5b1e-4f3a-4c52-9d7e-2f0f3c1a8e11', false],
  ])('%s: %s', (address, expected) => {
    expect(route(address)).toBe(expected);
  });
});
