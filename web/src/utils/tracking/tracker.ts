import type { StatsigUser } from '@statsig/js-client';
import { getStatsigClient, logUsageEvent } from '../analytics/statsig';
import { getDefaultUserData, type DeviceDefaults } from './device';
import { EVENT_PROPERTIES, type EventName } from './event-names';

export type EventProperties = Record<string, unknown>;

/**
 * The properties an event leaves the client with: `path` first, then only the
 * caller's properties that the event's allow-list names.
 */
export function eventProperties(name: EventName, properties: EventProperties, path: string): EventProperties {
  const allowed = EVENT_PROPERTIES[name] ?? [];
  const out: EventProperties = { path };
  for (const key of ['path', ...allowed]) {
    if (Object.prototype.hasOwnProperty.call(properties, key) && properties[key] !== undefined) out[key] = properties[key];
  }
  return out;
}

const queue: Array<{ name: EventName; properties: EventProperties }> = [];
let scheduled = false;

function flush(): void {
  scheduled = false;
  const client = getStatsigClient();
  for (const event of queue.splice(0)) logUsageEvent(client, event.name, event.properties);
}

/**
 * Queues a usage event; it is sent at an idle moment (at the latest after 1 s)
 * so tracking never delays what the user does. One queue keeps the wire order.
 */
export function track(name: EventName, properties: EventProperties = {}): void {
  queue.push({ name, properties: eventProperties(name, properties, window.location.pathname) });
  if (scheduled) return;
  scheduled = true;
  window.requestIdleCallback(flush, { timeout: 1000 });
}

export interface TrackedUser {
  id?: string | null;
  email?: string | null;
  firstname?: string | null;
  lastname?: string | null;
  login?: string | null;
  profileImg?: string | null;
  language?: string | null;
  deviceId?: string | null;
  settings?: ReadonlyArray<{ name?: string | null; active?: boolean | null }> | null;
}

export interface TrackedTeam {
  id: string;
  name?: string | null;
  url?: string | null;
}

type CustomValue = string | number | boolean;

function compact(record: Record<string, unknown>): Record<string, CustomValue> {
  const out: Record<string, CustomValue> = {};
  for (const [key, value] of Object.entries(record)) {
    if (typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') out[key] = value;
  }
  return out;
}

/** The Statsig identity of a user record; custom fields are repeated at the top level. */
export function buildStatsigUser(user: TrackedUser, defaults: DeviceDefaults = getDefaultUserData(), extra: Record<string, unknown> = {}): StatsigUser {
  const custom = compact({
    ...defaults.custom,
    id: user.id,
    email: user.email,
    firstname: user.firstname,
    lastname: user.lastname,
    login: user.login,
    profileImg: user.profileImg,
    language: user.language,
    deviceId: user.deviceId,
    ...Object.fromEntries((user.settings ?? []).filter((s) => s.name).map((s) => [`setting_${s.name}`, s.active])),
    ...extra,
  });
  return {
    ...custom,
    userID: user.id ?? undefined,
    email: user.email ?? undefined,
    userAgent: defaults.userAgent,
    locale: defaults.locale,
    country: defaults.country,
    appVersion: defaults.appVersion,
    custom,
  } as StatsigUser;
}

let lastUser: TrackedUser = {};
let lastTeamFields: Record<string, unknown> = {};

/** Replaces the Statsig identity at once (an empty record on sign-out). */
export function updateUser(user: TrackedUser): void {
  lastUser = user;
  if (!user.id) lastTeamFields = {};
  getStatsigClient().updateUserSync(buildStatsigUser(user, undefined, lastTeamFields));
}

/** Adds the current team to the Statsig identity. */
export function updateTeam(team: TrackedTeam, teams: readonly TrackedTeam[], user?: TrackedUser): void {
  if (user) lastUser = user;
  lastTeamFields = { teamId: team.id, teamName: team.name, teamUrl: team.url, teamsCount: teams.length };
  getStatsigClient().updateUserSync(buildStatsigUser(lastUser, undefined, lastTeamFields));
}

const tracker = { track, updateUser, updateTeam };

export function useTracker(): typeof tracker {
  return tracker;
}
