import { isLocalhost } from '../../js/utils';
import { showToast } from '../../vestrel';
import i18n from '../../utils/i18n';
import { settingText } from '../../utils/settings';

/** The product's web domain; each team's host is its `url` word under it. */
export const webDomain = (): string => settingText(import.meta.env.VITE_WEB_DOMAIN);

export const DEFAULT_TEAM_URL = 'app';

// One DNS label: lower-case letters, digits and inner hyphens, 1 to 63 long.
const HOST_LABEL = /^[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$/;

/** True when a team's `url` can only ever name a host under our own domain. */
export const isPlainHostLabel = (url: unknown): url is string => typeof url === 'string' && HOST_LABEL.test(url);

type PageLocation = Pick<Location, 'origin' | 'host'>;

/** Teams share the page's origin on development origins and in a build without the web domain setting. */
const sharesPageOrigin = (location: PageLocation, domain: string) => isLocalhost(location) || !domain;

/**
 * The origin of a team's own host: https://<url>.<web domain>, or the page's
 * origin where teams share it. Null when the `url` is not a plain host label,
 * so a stored address can never lead elsewhere.
 */
export function teamOrigin(teamUrl: string | null | undefined, location: PageLocation = window.location, domain: string = webDomain()): string | null {
  const label = teamUrl || DEFAULT_TEAM_URL;
  if (!isPlainHostLabel(label)) return null;
  if (sharesPageOrigin(location, domain)) return location.origin;
  return `https://${label}.${domain}`;
}

/** Page loads behind one seam so tests can observe them. */
export const teamPage = {
  assign(url: string): void {
    window.location.assign(url);
  },
};

export function refuseTeamHost(): void {
  showToast({ variant: 'error', title: i18n.t('toasts.team'), description: i18n.t('workspace.invalid_team_host') });
}

/**
 * Loads `pathAndQuery` on the team's host as a full page load. With an address
 * that is not a plain host label the page stays and an error shows.
 */
export function loadTeamHost(teamUrl: string | null | undefined, pathAndQuery: string, location: PageLocation = window.location): boolean {
  const origin = teamOrigin(teamUrl, location);
  if (!origin) {
    refuseTeamHost();
    return false;
  }
  teamPage.assign(`${origin}${pathAndQuery}`);
  return true;
}

/** Loads `pathAndQuery` on the page's own origin as a full page load. */
export function loadHere(pathAndQuery: string, location: Pick<Location, 'origin'> = window.location): void {
  teamPage.assign(`${location.origin}${pathAndQuery}`);
}

/** True when the page is already on the team's host (always where teams share the page's origin). */
export function isOnTeamHost(teamUrl: string | null | undefined, location: PageLocation = window.location, domain: string = webDomain()): boolean {
  if (sharesPageOrigin(location, domain)) return true;
  return location.host === `${teamUrl || DEFAULT_TEAM_URL}.${domain}`;
}
