import { isLocalhost } from "../../js/utils";
import { dispatchToast } from "../../vestrel";
import { detectPlatform, type Platform } from "../../utils/platform";
import { settingText } from "../../utils/settings";
import { isPlainHostLabel, webDomain } from "../teams/team-host";

export type AuthFieldErrors = {
  email: string | false;
  password: string | false;
  fullname: string | false;
  confirm: string | false;
};

export const NO_ERRORS: AuthFieldErrors = { email: false, password: false, fullname: false, confirm: false };

export interface VerificationResult {
  success: boolean;
  token?: string;
  error?: string;
}

export { authEvents } from "./auth-events";

/** Page-level effects behind one seam so tests can observe them. */
export const authPage = {
  assign(url: string): void {
    window.location.assign(url);
  },
  reload(): void {
    window.location.reload();
  },
};

export const authSettings = {
  /** The product's web domain under which each team has its own host. */
  webDomain,
  /** The default app host, used when a team has no address word. */
  defaultAppHost: () => settingText(import.meta.env.VITE_DEFAULT_APP_HOST),
};

/** Every whitespace character removed. */
export const compactEmail = (address: string): string => address.replace(/\s+/g, "");

/** The first word is the first name; the rest, or one space, the last name. */
export function splitFullName(fullname: string): { firstname: string; lastname: string } {
  const words = fullname.trim().split(" ");
  const rest = words.slice(1).join(" ");
  return { firstname: words[0], lastname: rest || " " };
}

/** Answers of the e-mail check that leave the address free to sign up. */
export const isFreeEmailAnswer = (answer: unknown): boolean => answer === "No Registered" || answer === "Pending Registration";

export function queryRecord(search: string): Record<string, string> {
  const record: Record<string, string> = {};
  new URLSearchParams(search).forEach((value, key) => {
    record[key] = value;
  });
  return record;
}

/**
 * Where a signed-in user lands: this host on development-like origins,
 * else the team's own host, else the default app host.
 */
export function landingHost(
  location: { host: string; origin: string },
  teamUrl: string | null | undefined,
  webDomain: string = authSettings.webDomain(),
  defaultAppHost: string = authSettings.defaultAppHost(),
): string {
  if (isLocalhost(location)) return location.host;
  // A stored address that is not a plain label must never send the user to another site.
  if (teamUrl && webDomain && isPlainHostLabel(teamUrl)) return `${teamUrl}.${webDomain}`;
  return defaultAppHost || location.host;
}

export function landingUrl(
  location: { protocol: string; host: string; origin: string; search: string },
  teamUrl?: string | null,
): string {
  return `${location.protocol}//${landingHost(location, teamUrl)}/${location.search}`;
}

/** The phone hand-off address inside the client. */
export function redirectPath(token: string, email: string, search: string): string {
  const params = new URLSearchParams(search);
  params.set("token", token);
  params.set("email", email);
  return `/redirect?${params.toString()}`;
}

export interface OAuthStateInput {
  project?: string;
  invited?: string;
  updated?: string;
  origin: string;
  platform?: Platform;
  search: string;
}

/** JSON, then base64 of its UTF-8 bytes, then URL-encoded as one query value. */
export function encodeOAuthState({ project, invited, updated, origin, platform = detectPlatform(), search }: OAuthStateInput): string {
  const state: Record<string, unknown> = {
    project: project || undefined,
    invited: invited && invited !== "undefined" ? invited : undefined,
    updated: updated || undefined,
    authType: "signin",
    redirectUri: `${origin}/redirect`,
    platform,
    queryParams: queryRecord(search),
  };
  return encodeState(state);
}

/** A redirect's state: JSON, then base64 of its UTF-8 bytes, then URL-encoded as one query value. */
export function encodeState(state: object): string {
  const bytes = new TextEncoder().encode(JSON.stringify(state));
  let binary = "";
  bytes.forEach((b) => (binary += String.fromCharCode(b)));
  return encodeURIComponent(btoa(binary));
}

/** The first GraphQL error's message of a result, if any. */
export function firstErrorMessage(error: unknown): string | undefined {
  if (!error || typeof error !== "object") return undefined;
  const list = (error as { errors?: ReadonlyArray<{ message?: string }> }).errors;
  if (Array.isArray(list) && list.length > 0) return list[0]?.message || undefined;
  return undefined;
}

export function hasGraphqlErrors(error: unknown): boolean {
  return !!error && typeof error === "object" && Array.isArray((error as { errors?: unknown }).errors) && (error as { errors: unknown[] }).errors.length > 0;
}

export function authToast(variant: "info" | "success", title: string, description: string): void {
  dispatchToast({ variant, title, description });
}
