export type Platform = 'ios' | 'android' | 'desktop';
export type DisplayMode = 'standalone' | 'browser';

export function detectPlatform(): Platform {
  const ua = typeof navigator === 'undefined' ? '' : navigator.userAgent;
  if (/iPhone|iPad|iPod/i.test(ua)) return 'ios';
  if (/Android/i.test(ua)) return 'android';
  return 'desktop';
}

export const isMobile = (): boolean => detectPlatform() !== 'desktop';

export function getDisplayMode(): DisplayMode {
  const nav = typeof navigator === 'undefined' ? undefined : (navigator as Navigator & { standalone?: boolean });
  if (nav && 'standalone' in nav && nav.standalone === true) return 'standalone';
  if (typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia('(display-mode: standalone)').matches) {
    return 'standalone';
  }
  return 'browser';
}

export const isPWA = (): boolean => getDisplayMode() === 'standalone';
