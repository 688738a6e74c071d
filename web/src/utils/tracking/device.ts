import { getDisplayMode } from '../platform';
import { settings } from '../settings';

export interface DeviceDefaults {
  userAgent: string;
  locale: string;
  country?: string;
  appVersion: string;
  custom: {
    displayMode: string;
    timezone: string;
    screenResolution: string;
    platform: string;
    deviceType: 'mobile' | 'tablet' | 'desktop';
    browserName: string;
    browserVersion: string;
    osName: string;
    osVersion: string;
  };
}

const MOBILE = /Mobi|Android.*Mobile|iPhone|iPod|BlackBerry|IEMobile|Opera Mini/i;
const TABLET = /iPad|Android(?!.*Mobile)|Tablet/i;

export function deviceType(ua: string): 'mobile' | 'tablet' | 'desktop' {
  if (MOBILE.test(ua)) return 'mobile';
  if (TABLET.test(ua)) return 'tablet';
  return 'desktop';
}

const versionAfter = (ua: string, marker: RegExp): string => ua.match(marker)?.[1] ?? '';

export function browserOf(ua: string): { browserName: string; browserVersion: string } {
  if (ua.includes('Edg/')) return { browserName: 'Edge', browserVersion: versionAfter(ua, /Edg\/([\d.]+)/) };
  if (ua.includes('OPR/') || ua.includes('Opera/')) {
    return { browserName: 'Opera', browserVersion: versionAfter(ua, /(?:OPR|Opera)\/([\d.]+)/) };
  }
  if (ua.includes('Chrome/') && !ua.includes('Chromium/')) {
    return { browserName: 'Chrome', browserVersion: versionAfter(ua, /Chrome\/([\d.]+)/) };
  }
  if (ua.includes('Safari/') && !ua.includes('Chrome/')) {
    return { browserName: 'Safari', browserVersion: versionAfter(ua, /Version\/([\d.]+)/) };
  }
  if (ua.includes('Firefox/')) return { browserName: 'Firefox', browserVersion: versionAfter(ua, /Firefox\/([\d.]+)/) };
  return { browserName: 'Unknown', browserVersion: '' };
}

export function osOf(ua: string): { osName: string; osVersion: string } {
  let m = ua.match(/Windows NT ([\d.]+)/);
  if (m) return { osName: 'Windows', osVersion: m[1] };
  m = ua.match(/Mac OS X ([\d_.]+)/);
  if (m) return { osName: 'macOS', osVersion: m[1].replace(/_/g, '.') };
  m = ua.match(/(?:iPhone|iPad|iPod).*?OS ([\d_]+)/);
  if (m) return { osName: 'iOS', osVersion: m[1].replace(/_/g, '.') };
  m = ua.match(/Android ([\d.]+)/);
  if (m) return { osName: 'Android', osVersion: m[1] };
  if (ua.includes('Linux')) return { osName: 'Linux', osVersion: '' };
  return { osName: 'Unknown', osVersion: '' };
}

/** What the usage service learns about the device, whoever is signed in. */
export function getDefaultUserData(nav: Navigator = navigator, screenInfo: Pick<Screen, 'width' | 'height'> = screen): DeviceDefaults {
  const ua = nav.userAgent;
  const locale = nav.language || nav.languages?.[0] || '';
  const dash = locale.indexOf('-');
  return {
    userAgent: ua,
    locale,
    country: dash === -1 ? undefined : locale.slice(dash + 1),
    appVersion: settings.appVersion(),
    custom: {
      displayMode: getDisplayMode(),
      timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      screenResolution: `${screenInfo.width}x${screenInfo.height}`,
      platform: nav.platform,
      deviceType: deviceType(ua),
      ...browserOf(ua),
      ...osOf(ua),
    },
  };
}
