import type { GithubInstallation } from '../../../../../js/types';
import { apiUrl } from '../../../../../utils/data-layer/config';

/** GitHub's web host, where each installation has its settings page. */
export const GITHUB_WEB = 'https://github.com';

export const INSTALL_WINDOW_NAME = 'Install GitHub';

/** The installation window: 600 by 700, centred on the screen, resizable and scrolling. */
export function installWindowFeatures(screen: Pick<Screen, 'width' | 'height'>): string {
  const left = screen.width / 2 - 300;
  const top = screen.height / 2 - 350;
  return `width=600,height=700,left=${left},top=${top},resizable=yes,scrollbars=yes`;
}

/**
 * Where the installation starts in a browser: the server issues the state GitHub hands back (kept with the user and
 * the team) and sends the window on to GitHub's installation page; it comes back to `returnTo`.
 */
export function installAddress(teamId: string | null | undefined, returnTo: string, root: string = apiUrl()): string {
  const query = new URLSearchParams();
  if (teamId) query.set('team', teamId);
  query.set('redirectUri', returnTo);
  return `${root}api/github/install?${query}`;
}

/** GitHub's settings page of an installation: an organisation's own, or the personal one. */
export function configureAddress(installation: Pick<GithubInstallation, 'id' | 'accountLogin' | 'targetType'>): string {
  const id = encodeURIComponent(installation.id);
  if (installation.targetType === 'Organization') {
    return `${GITHUB_WEB}/organizations/${encodeURIComponent(installation.accountLogin ?? '')}/settings/installations/${id}`;
  }
  return `${GITHUB_WEB}/settings/installations/${id}`;
}

export type SyncOption = 'syncPrStatus' | 'autoLinkByTaskId' | 'createTasksFromIssues';
export const SYNC_OPTIONS: readonly SyncOption[] = ['syncPrStatus', 'autoLinkByTaskId', 'createTasksFromIssues'];

/** An option is on unless it was stored off. */
export const optionOn = (installation: Partial<Record<SyncOption, boolean | null>>, option: SyncOption): boolean => installation[option] ?? true;

export const capitalised = (text: string | null | undefined): string => (text ? text.charAt(0).toUpperCase() + text.slice(1) : '');

/** The installation the server's return from GitHub says is connected; none when it brings a refusal. */
export function connectionReturn(search: string): { connected: string } | null {
  const query = new URLSearchParams(search);
  if (query.get('error')) return null;
  const connected = query.get('github');
  return connected ? { connected } : null;
}
